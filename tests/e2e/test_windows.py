"""The Windows program as a Windows user meets it, under Wine on a private X display: the
installer run silently into a private Wine prefix, the installed program driven from outside
(eyes, panel, tray icon, extras, exit, the registry), started again, then uninstalled.

Run by scripts/test-windows.sh with PUPIX2_WINDOWS_INSTALLER naming the installer; with
PUPIX2_E2E_SHOTS naming a folder, the screenshots looked at are kept there.
"""

import os
import re
import subprocess
import unittest
from pathlib import Path

from harness import APP_KEY, PANEL_TITLE, Session, decode_reg_bytes, key_path, parse_reg, wait_until
from test_drag import OPENBOX_RC, HandDrag
from test_panel import EXIT_ITEM, MENU_ITEMS, centre

ROOT_COLOUR = "#00ff00"
ROOT_RGB = (0, 255, 0)
UNINSTALL_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pupix2"
RUN_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run"
# The popup menu's fifth item opens the extras submenu.
EXTRAS_ITEM = 5
EXTRAS_ITEMS, VIEWER_ITEM, NOTEPAD_ITEM, CALENDAR_ITEM = 5, 1, 3, 4
# What Wine draws itself (the tray icon's tooltip) in these faces takes Japanese from IPA Gothic.
LINKED_FACES = ("Tahoma", "MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI", "Microsoft Sans Serif")
WINE_START = 120.0  # the first start in a fresh prefix sets up Wine's own services
# The system's print dialog, titled in the prefix's language.
PRINT_DIALOG_TITLES = ("印刷", "Print")
# A TrueType face, as Windows' own are: Wine's PostScript driver sends such a face whole to the
# printer, and crashes on a face with PostScript outlines (an OpenType .otf such as C059).
PRINTED_FACE = "IPAGothic"
# 「選択フォント印刷」 in the viewer's top bar, below the menu bar.
SHEET_BUTTON = (265, 35)


class WineSession(Session):
    """A Session whose program is the installed Windows program, run by Wine in a prefix of
    the session's own."""

    # Wine takes in trayer's window at the size it has when the icon docks, and misses
    # trayer growing to hold the icon: the icon, clipped to the old size, stays empty. A
    # trayer as wide as it asks showed it empty in one run of two on a loaded machine.
    tray_width = 64

    def __init__(self, installer, **kw):
        super().__init__(window_manager=True, tray=True, start_program=False,
                         binary=installer, openbox_rc=OPENBOX_RC, **kw)
        self.installer = Path(installer)

    @property
    def prefix(self):
        return self.tmp / "wine"

    @property
    def user_folder(self):
        return next((self.prefix / "drive_c" / "users").glob("*/AppData"), None)

    @property
    def install_folder(self):
        return self.user_folder / "Local" / "Programs" / "Pupix2"

    @property
    def shortcut(self):
        return (self.user_folder / "Roaming" / "Microsoft" / "Windows" / "Start Menu" /
                "Programs" / "ピュピクス.lnk")

    def wine_env(self):
        env = self.program_env()
        env.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def wine(self, *argv, timeout=WINE_START):
        """Runs a Windows program to its end; its exit code and output. The output goes
        through a file: Wine's services started with it would hold a pipe open."""
        out = self.tmp / "wine-output"
        with open(out, "wb") as sink:
            code = subprocess.run(["wine"] + list(argv), env=self.wine_env(), stdout=sink,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                  cwd=str(self.tmp / "home"), timeout=timeout).returncode
        return code, out.read_bytes().decode("utf-8", "replace")

    def reg_export(self, key):
        """Key and everything below it as the registry editor exports it (see parse_reg), or
        None without the key."""
        exported = self.tmp / "exported.reg"
        exported.unlink(missing_ok=True)
        self.wine("regedit", "/E", str(exported), key, timeout=60)
        return parse_reg(decode_reg_bytes(exported.read_bytes())) if exported.exists() else None

    def _setup(self):
        super()._setup()
        self.prefix.mkdir()
        # This prefix's server stays up between programs, as on a desktop.
        subprocess.run(["wineserver", "-p"], env=self.wine_env(), check=True, timeout=30)
        self.wine("wineboot.exe", "-i")
        for face in LINKED_FACES:
            self.wine("reg", "add",
                      r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink",
                      "/v", face, "/t", "REG_MULTI_SZ", "/d", "ipag.ttf,IPAGothic", "/f",
                      timeout=60)
        # A crash ends the program with its backtrace in the log, not behind a dialog.
        self.wine("reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
                  "/t", "REG_DWORD", "/d", "0", "/f", timeout=60)
        # Windows shows a window's contents while it is dragged; Wine's prefix does not, and
        # its own move loop (taken while the eye is not yet under the window manager) would
        # move the eye only at the release.
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "DragFullWindows",
                  "/d", "1", "/f", timeout=60)
        self.set_root_colour(ROOT_COLOUR)

    def start(self, through_start=False):
        """Starts the installed program; through_start: through start /wait, which ends with
        the program's exit code as Windows gives it, also when the system ends the program at
        the session's end (which Wine does with SIGKILL on the Linux side)."""
        exe = self.install_folder / "bin" / "pupix2.exe"
        if not exe.exists():
            raise RuntimeError("no installed program at %s" % exe)
        self._events_at_start = self.recorder.count()
        log = open(self.log_path, "ab")
        self._logs.append(log)
        self.exit_code = None
        argv = ["wine", str(exe)]
        if through_start:
            argv[1:1] = ["start", "/wait", "/unix"]
        self.program = subprocess.Popen(argv, env=self.wine_env(),
                                        cwd=str(self.tmp / "home"), stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        return self.program

    def tray_icons(self):
        """The shown windows that the tray host (trayer) has embedded: Wine docks the
        program's notification icon there."""
        icons = []
        for host in self._x(["xdotool", "search", "--classname", "^panel$"], check=False).split():
            tree = self._x(["xwininfo", "-tree", "-id", host], check=False)
            for window in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M):
                window = int(window, 16)
                if self.is_viewable(window) and self.window_geometry(window)[2] > 4:
                    icons.append(window)
        return icons

    def popup_menus(self):
        """Shown override-redirect windows of the program: Wine maps Qt's popup menus so."""
        menus = []
        tree = self._x(["xwininfo", "-root", "-children"], check=False)
        for window in re.findall(r"^\s+(0x[0-9a-f]+) .*pupix2\.exe", tree, re.M | re.I):
            info = self._x(["xwininfo", "-id", window], check=False)
            if "IsViewable" in info and "Override Redirect State: yes" in info:
                menus.append(int(window, 16))
        return menus

    def kept_path(self, name):
        """Where a file looked at is kept: in PUPIX2_E2E_SHOTS when given."""
        folder = os.environ.get("PUPIX2_E2E_SHOTS")
        path = Path(folder) / ("wine-" + name) if folder else self.tmp / name
        path.parent.mkdir(parents=True, exist_ok=True)
        return path

    def shot(self, name):
        return self.screenshot(self.kept_path(name + ".png"))

    def _cleanup(self, failed):
        try:
            if self.tmp is not None and self.prefix.exists():
                subprocess.run(["wineserver", "-k"], env=self.wine_env(), timeout=30)
        finally:
            super()._cleanup(failed)


def eye_is_shaped(s, window):
    """The root's colour shows at the eye window's corners and not at its middle."""
    x, y, w, h = s.window_geometry(window)
    image = s.screenshot()
    corners = [image.pixel(x + 1, y + 1), image.pixel(x + w - 2, y + h - 2)]
    return all(c == ROOT_RGB for c in corners) and image.pixel(x + w // 2, y + h // 2) != ROOT_RGB


def eye_pixels(s, window):
    x, y, w, h = s.window_geometry(window)
    return s.grab(x, y, w, h).data


@unittest.skipUnless(os.environ.get("PUPIX2_WINDOWS_INSTALLER"), "no Windows installer given")
class WindowsProgramTest(unittest.TestCase):
    def walk_pointer(self, s, dx, dy, steps=10):
        for _ in range(steps):
            s.mousemove_relative(dx // steps, dy // steps)

    def open_menu(self, s, at, attempts=3):
        """Right-clicks at `at` and returns the popup menu that opens: on Windows a context
        menu opens at the button's release."""
        for _ in range(attempts):
            before = set(s.popup_menus())
            s.move_pointer(at[0] - 2, at[1])
            s.mousemove_relative(2, 0)
            s.click(3)
            try:
                return wait_until(lambda: next((m for m in s.popup_menus() if m not in before),
                                               None), 5, "a popup menu at %s" % (at,))
            except AssertionError:
                pass
        s.shot("popup-menu-missing")
        raise AssertionError("no popup menu opened at %s" % (at,))

    def click_item(self, s, menu, index, count):
        """Clicks the index-th of the menu's count items (all equally tall)."""
        x, y, w, h = s.window_geometry(menu)
        s.move_pointer(x + w // 2 - 2, y + h * (2 * index - 1) // (2 * count))
        s.mousemove_relative(2, 0)
        s.click(1)

    def choose(self, s, at, index, extras_index=None):
        """Chooses the popup menu's index-th item at `at`, or the extras submenu's item."""
        menu = self.open_menu(s, at)
        before = set(s.popup_menus())
        self.click_item(s, menu, index, MENU_ITEMS)
        if extras_index is not None:
            submenu = wait_until(lambda: next((m for m in s.popup_menus() if m not in before),
                                              None), 5, "the extras submenu")
            self.click_item(s, submenu, extras_index, EXTRAS_ITEMS)

    def drag_eye(self, s, eye, step, steps=20):
        """Drags the eye by hand, `steps` times by `step`, the eye near the pointer after
        each one; its new place.

        The system's move loop starts from wherever the pointer has got to when it begins,
        while the eye stays where it caught up with the motion that started it: under Wine
        it may then trail the pointer by a step or two for the rest of the drag. So each step is checked to within three steps, which an eye that stops
        following still fails within a few steps; the place kept is the one read at the end."""
        x, y, w, h = s.window_geometry(eye)
        tolerance = 3 * max(abs(step[0]), abs(step[1]))
        HandDrag(self, s, eye, tolerance).run((x + w // 2, y + h // 2), [step] * steps,
                                              back=False)
        # Read once the popup menu is open: by then the move has taken in every motion up to
        # the release, which a read straight after the release may not see yet.
        menu = self.open_menu(s, centre(s.window_geometry(eye)))
        place = s.window_geometry(eye)[:2]
        s.key("Escape")
        s.wait_window_gone(menu)
        return place

    def assert_place_stored(self, s, place):
        stored = s.reg_export(APP_KEY)
        self.assertIsNotNone(stored, "nothing under %s" % APP_KEY)
        self.assertIn(key_path("MainForm"), stored)
        self.assertEqual(stored[key_path("LeftEye")].get("left"), str(place[0]))
        self.assertEqual(stored[key_path("LeftEye")].get("top"), str(place[1]))

    def print_sample_sheet(self, s, viewer):
        """Chooses PRINTED_FACE in the viewer's list, presses 「選択フォント印刷」 and 「OK」 in the
        system's print dialog; the job reaches the private queue in that face."""
        if not os.environ.get("PUPIX2_CUPS_OUT"):
            self.skipTest("no private print server (tests/support/with_cups_queue.py needs root)")
        x, y, _, _ = s.window_geometry(viewer)
        s.move_pointer(x + 28, y + 78)  # the list's first name
        s.mousemove_relative(2, 0)
        s.click(1)
        s._x(["xdotool", "type", "--delay", "100", PRINTED_FACE])  # the list's own search
        s.move_pointer(x + SHEET_BUTTON[0] - 2, y + SHEET_BUTTON[1])
        s.mousemove_relative(2, 0)
        s.click(1)
        dialog = wait_until(lambda: next((w for t in PRINT_DIALOG_TITLES
                                          for w in s.find_windows(t)), None),
                            30, "the system's print dialog")
        s.shot("print-dialog")
        s.key("Return", window=dialog)
        s.wait_window_gone(dialog)

        def completed():
            return subprocess.run(["lpstat", "-W", "completed", "-o",
                                   os.environ["PUPIX2_CUPS_QUEUE"]],
                                  capture_output=True, text=True).stdout.strip() != ""
        wait_until(completed, 60, "the job completed on the private queue")
        printed = Path(os.environ["PUPIX2_CUPS_OUT"]).read_bytes()
        self.assertIn(b"%PDF", printed[:4096])  # after the queue's job language header
        s.kept_path("printed.pdf").write_bytes(printed[printed.index(b"%PDF"):])
        # The face's name is in the page's font: the sheet was printed in the chosen face.
        self.assertIn(PRINTED_FACE.encode(), printed)

    def test_installed_program(self):
        # Wine's printing asks the private print server, when there is one.
        env = {"CUPS_SERVER": os.environ["CUPS_SERVER"]} if "CUPS_SERVER" in os.environ else {}
        with WineSession(os.environ["PUPIX2_WINDOWS_INSTALLER"], extra_env=env) as s:
            code, out = s.wine(str(s.installer), "/S")
            self.assertEqual(code, 0, out)
            with self.subTest("installed for this user, with its Start menu entry"):
                self.assertTrue((s.install_folder / "bin" / "pupix2.exe").exists())
                self.assertTrue(s.shortcut.exists())
                entry = (s.reg_export(UNINSTALL_KEY) or {}).get(UNINSTALL_KEY, {})
                self.assertEqual(entry.get("DisplayName"), "ピュピクス")
                self.assertIn("/S", entry.get("QuietUninstallString", ""))
                # Starting at login is chosen in the installer's pages, never by /S.
                self.assertNotIn("Pupix2", (s.reg_export(RUN_KEY) or {}).get(RUN_KEY, {}))

            s.start()
            left = s.wait_window("LeftEye", WINE_START)
            right = s.wait_window("RightEye")
            panel = s.wait_window(PANEL_TITLE)
            with self.subTest("both eyes shaped"):
                for eye in (left, right):
                    wait_until(lambda: eye_is_shaped(s, eye), 10, "the eye 0x%x shaped" % eye)
            s.shot("eyes-and-panel")

            with self.subTest("pupils follow relative pointer motion"):
                lx, ly, lw, lh = s.window_geometry(left)
                s.move_pointer(lx + lw // 2, ly + lh + 200)
                self.walk_pointer(s, 0, 20)
                wait_until(lambda: eye_pixels(s, left) == eye_pixels(s, left), 5, "a still eye")
                below = eye_pixels(s, left)
                self.walk_pointer(s, 0, -(ly + lh + 180), steps=20)
                wait_until(lambda: eye_pixels(s, left) != below, 10, "the pupil to look up")

            with self.subTest("hidden panel comes back from the tray icon's double click"):
                s.key("Return", window=panel)  # the hide button is the default button
                s.wait_window_gone(panel)
                # Painted, the icon has been docked and answers clicks.
                def painted_icon():
                    image = s.screenshot()
                    for icon in s.tray_icons():
                        x, y, w, h = s.window_geometry(icon)
                        if any(max(image.pixel(x + dx, y + dy)) < 90
                               for dx in range(w) for dy in range(h)):
                            return x, y, w, h
                    return None
                try:
                    ix, iy, iw, ih = wait_until(painted_icon, 30, "the tray icon's picture")
                except AssertionError:
                    s.shot("tray-icon-missing")
                    raise
                menu = self.open_menu(s, (ix + iw // 2, iy + ih // 2), attempts=5)
                s.shot("tray-menu")
                s.key("Escape")
                s.wait_window_gone(menu)
                s.move_pointer(ix + iw // 2 - 2, iy + ih // 2)
                s.mousemove_relative(2, 0)
                s.click(1, repeat=2)
                panel = s.wait_window(PANEL_TITLE)

            eye_centre = centre(s.window_geometry(left))
            with self.subTest("the font viewer, from its module, lists the faces"):
                self.choose(s, eye_centre, EXTRAS_ITEM, VIEWER_ITEM)
                s.shot("extras-menu")
                viewer = s.wait_window("フォントビューワ", 60)
                x, y, w, h = s.window_geometry(viewer)
                # The list sits left below the top bar: dark text there is the faces' names.
                wait_until(lambda: any(max(s.screenshot().pixel(x + px, y + py)) < 90
                                       for px in range(8, 150, 2) for py in range(60, 120, 3)),
                           20, "face names in the font viewer's list")
                s.shot("font-viewer")
            with self.subTest("the sample sheet printed to a CUPS queue through Wine's printing"):
                self.print_sample_sheet(s, viewer)
            with self.subTest("the calendar"):
                self.choose(s, eye_centre, EXTRAS_ITEM, CALENDAR_ITEM)
                s.wait_window("カレンダー", 30)
                s.shot("calendar")
            with self.subTest("the text editor launcher starts the system's Notepad.exe"):
                self.choose(s, eye_centre, EXTRAS_ITEM, NOTEPAD_ITEM)
                wait_until(lambda: s._x(["xdotool", "search", "--onlyvisible", "--classname",
                                         "^notepad.exe$"], check=False).split(),
                           30, "Wine's Notepad to be shown")

            # The left eye dragged by hand to a new place, which the next start restores.
            moved = self.drag_eye(s, left, (6, 10))
            with self.subTest("終了 ( X ) writes the settings into the registry"):
                self.choose(s, centre(s.window_geometry(left)), EXIT_ITEM)
                self.assertEqual(s.wait_exit(30), 0)
                self.assert_place_stored(s, moved)

            with self.subTest("the next start puts the eye where it was left"):
                s.start(through_start=True)  # for the exit code at the session's end
                left = s.wait_window("LeftEye", WINE_START)
                wait_until(lambda: s.window_geometry(left)[:2] == moved, 15,
                           "the left eye at %s" % (moved,))
                s.wait_window(PANEL_TITLE)  # the program is up: the panel follows the eyes
            with self.subTest("the session's end saves the settings as closing the panel does"):
                moved = self.drag_eye(s, left, (-3, 5))
                # Wine's stand-in for logging off: WM_QUERYENDSESSION and WM_ENDSESSION to
                # every top-level window, then each program that is still there is ended.
                code, out = s.wine("wineboot.exe", "--end-session", timeout=60)
                self.assertEqual(code, 0, out)
                self.assertEqual(s.wait_exit(30), 0)
                self.assert_place_stored(s, moved)

            with self.subTest("a silent uninstall leaves no program, entry or shortcut"):
                code, out = s.wine(str(s.install_folder / "uninstall.exe"), "/S")
                self.assertEqual(code, 0, out)
                # The uninstaller works from a copy of itself once the caller has returned.
                wait_until(lambda: not s.install_folder.exists(), 60, "the program folder gone")
                self.assertFalse(s.shortcut.exists())
                self.assertIsNone(s.reg_export(UNINSTALL_KEY))


if __name__ == "__main__":
    unittest.main()
