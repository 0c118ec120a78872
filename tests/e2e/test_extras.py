"""The extras submenu on a real display under a window manager: the calendar
and the launchers chosen from the popup menu of an eye, the control panel and
the tray icon; the calendar's place across closing, reopening and restarts;
its running clock; the all-fonts sheet's progress window and the help opened
from the sheet."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from harness import PANEL_TITLE, REPO, SCREEN, Session, wait_until
from test_panel import (PUPIL_SIZE_LABEL, centre, client_origin, hide_panel, open_popup_at,
                        wait_docked_eyes, wait_tray_icon)

CALENDAR_TITLE = "カレンダー"
FONT_VIEWER_TITLE = "フォントビューワ"
SHEET_TITLE = "ビューワ"
PROGRESS_TITLE = "しばらくお待ちください"
HELP_TITLE = "Pupix2 ヘルプ"
# Inside the progress window's client area: the caption, drawn navy over a
# white copy, and the bar.
PROGRESS_CAPTION = (16, 12, 235, 34)
PROGRESS_BAR = (16, 56, 225, 17)
CALENDAR_DESIGNED = (216, 109)
CLOCK_HEIGHT = 41
VIEWER_SIZE = (463, 251)
VIEWER_LIST_WIDTH = 161

# The popup menu has six items, the extras submenu (the fifth) five.
MENU_ITEMS = 8
EXTRAS_ITEM = 5
EXTRAS = ["font viewer", "calculator", "text editor", "calendar", "file manager"]
MNEMONICS = {"font viewer": "f", "calculator": "c", "text editor": "m", "calendar": "d",
             "file manager": "e"}
# The programs a recording PATH offers, one per launcher.
RECORDERS = {"calculator": "gnome-calculator", "text editor": "gnome-text-editor",
             "file manager": "xdg-open"}

SHORT = 10.0


def item_point(s, menu, index, count):
    """Centre of the index-th (from 1) of count equally tall menu items."""
    x, y, w, h = s.window_geometry(menu)
    return x + w // 2, y + h * (2 * index - 1) // (2 * count)


def new_menu(s, before, what):
    def opened():
        menus = [m for m in s.popup_menus() if m not in before]
        return menus[0] if menus else None
    return wait_until(opened, SHORT, what)


def choose_extra(s, at, extra, how):
    """Opens the popup menu at `at` and chooses an extras item, with the
    mnemonics or with the mouse.  Returns the submenu's window id."""
    menu = open_popup_at(s, *at)
    before = set(s.popup_menus())
    if how == "keys":
        submenu = None
        for _ in range(5):
            s.key("o")
            try:
                submenu = new_menu(s, before, "the extras submenu")
                break
            except AssertionError:
                pass          # a key typed before the menu took the keyboard
        if submenu is None:
            raise AssertionError("the extras submenu did not open from its mnemonic")
        s.key(MNEMONICS[extra])
    else:
        # Real motion onto "おまけ(&O)" opens the submenu, as a hand would.
        x, y = item_point(s, menu, EXTRAS_ITEM, MENU_ITEMS)
        s.move_pointer(x - 4, y)
        s.mousemove_relative(4, 0)
        submenu = new_menu(s, before, "the extras submenu")
        x, y = item_point(s, submenu, EXTRAS.index(extra) + 1, len(EXTRAS))
        s.mousemove_relative(0, 0)
        s.move_pointer(x, y)
        s.mousemove_relative(1, 0)
        s.click(1)
    wait_until(lambda: not s.is_viewable(menu) and not s.is_viewable(submenu), SHORT,
               "the popup menu to close once %s was chosen" % extra)
    return submenu


def zombies(pid):
    """Children of pid that have ended and were never reaped."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] == "Z" and int(fields[1]) == pid:
            found.append(int(entry))
    return found


def recorder_folder(tmp):
    """A folder of small programs standing in for the launchers' programs;
    each appends its name and arguments to a record file and ends."""
    folder = Path(tmp) / "recorders"
    folder.mkdir()
    record = Path(tmp) / "record"
    for program in RECORDERS.values():
        script = folder / program
        script.write_text('#!/bin/sh\necho "%s $#:$*" >> "%s"\n' % (program, record))
        script.chmod(0o755)
    return folder, record


def records(record):
    try:
        return record.read_text().splitlines()
    except FileNotFoundError:
        return []


def dark_pixels(image, left=0, top=0, right=None, bottom=None):
    """How many pixels of an area of an xwire.Image are dark, as text is."""
    right = image.width if right is None else right
    bottom = image.height if bottom is None else bottom
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if sum(image.pixel(x, y)) < 240)


def topmost(s, windows):
    """The one of `windows` the window manager stacks highest."""
    out = s._x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
    stacking = [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()]
    return max(windows, key=lambda w: stacking.index(w) if w in stacking else -1)


def close_with_keys(s, window):
    """Closes a window the way a user does under openbox: Alt+F4 on it."""
    s.key("alt+F4", window=window)
    s.wait_window_gone(window)


def make_faces(folder, count):
    """Writes count generated faces with a fontconfig file naming them beside
    the system's, indexes them, and returns the file's path."""
    config = subprocess.run(["/usr/bin/python3", str(REPO / "bench" / "make_faces.py"), str(folder),
                             str(count)], check=True, capture_output=True, text=True,
                            timeout=300).stdout.strip()
    subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=config),
                   check=True, capture_output=True, timeout=300)
    return config


def stopped(pid):
    """Whether the process has come to a halt after SIGSTOP."""
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    return stat[stat.rindex(")") + 2] in "Tt"


def count_pixels(image, area, test):
    x0, y0, w, h = area
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if test(image.pixel(x, y)))


def progress_look(image):
    """(navy caption pixels, white caption pixels, bar columns filled) of a grab
    of the progress window's client area."""
    navy = count_pixels(image, PROGRESS_CAPTION,
                        lambda p: p[0] < 60 and p[1] < 60 and 90 <= p[2] <= 170)
    white = count_pixels(image, PROGRESS_CAPTION, lambda p: min(p) > 235)
    x0, y0, w, h = PROGRESS_BAR
    middle = y0 + h // 2
    # The filled part of the bar is drawn in the highlight colour, a blue.
    filled = sum(1 for x in range(x0, x0 + w)
                 if (lambda p: p[2] > 120 and p[2] > p[0] + 60)(image.pixel(x, middle)))
    return navy, white, filled


def open_all_fonts_sheet(s):
    """Opens the font viewer from the left eye and asks it for the all-fonts
    sheet with its menu keys; returns the viewer's window id."""
    left, _ = wait_docked_eyes(s)
    x, y, w, h = s.window_geometry(left)
    choose_extra(s, (x + w // 2, y + h // 2), "font viewer", "keys")
    viewer = s.wait_window(FONT_VIEWER_TITLE)
    s.key("alt+p", window=viewer)
    s.key("a")
    return viewer


class ExtrasTest(unittest.TestCase):

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pupix2-extras-")
        self.addCleanup(shutil.rmtree, self.tmp, True)

    def saved_calendar(self, s):
        saved = s.read_settings()
        if "Kavrel\\Calendar" not in saved:
            return None
        values = saved["Kavrel\\Calendar"]
        return int(values.get("Left")), int(values.get("Top"))

    def test_extras_from_every_opener_start_one_program_per_choice(self):
        folder, record = recorder_folder(self.tmp)
        path = "%s:%s" % (folder, os.environ.get("PATH", "/usr/bin:/bin"))
        shot = Path(os.environ.get("PUPIX2_EXTRAS_SCREENSHOT")
                    or Path(tempfile.gettempdir()) / "pupix2-extras-menu.png")
        with Session(window_manager=True, tray=True, extra_env={"PATH": path}) as s:
            panel = s.wait_window(PANEL_TITLE)
            left, right = wait_docked_eyes(s)

            def at_panel():
                ox, oy = client_origin(s, panel)
                cx, cy = centre(PUPIL_SIZE_LABEL)
                return ox + cx, oy + cy

            def at_window(window):
                x, y, w, h = s.window_geometry(window)
                return x + w // 2, y + h // 2

            # opener, extra, keys or mouse; the panel is hidden (and the tray
            # icon shown) before the tray rows
            rows = [
                ("control panel", "calculator", "mouse"),
                ("LeftEye", "calculator", "keys"),
                ("control panel", "calendar", "keys"),
                ("RightEye", "text editor", "mouse"),
                ("LeftEye", "file manager", "keys"),
                ("tray icon", "calculator", "mouse"),
                ("tray icon", "calendar after closing it", "mouse"),
                ("RightEye", "calendar while it is open", "keys"),
                ("tray icon", "text editor", "keys"),
                ("tray icon", "file manager", "mouse"),
            ]
            expected = []
            calendar = None
            for opener, row, how in rows:
                extra = "calendar" if row.startswith("calendar") else row
                with self.subTest(opener=opener, extra=row, how=how):
                    if opener == "tray icon" and s.is_viewable(panel):
                        hide_panel(s, panel, "Return")
                    at = {"control panel": at_panel, "LeftEye": lambda: at_window(left),
                          "RightEye": lambda: at_window(right),
                          "tray icon": lambda: at_window(wait_tray_icon(s))}[opener]()
                    if row.endswith("after closing it"):
                        close_with_keys(s, calendar)
                    choose_extra(s, at, extra, how)
                    if extra == "calendar" and calendar is None:
                        calendar = s.wait_window(CALENDAR_TITLE)
                        # Out of the way of the eyes and the panel.
                        s._x(["xdotool", "windowmove", str(calendar), "800", "500"])
                        wait_until(lambda: s.window_geometry(calendar)[0] > 700, SHORT,
                                   "the calendar to move aside")
                        place = s.window_geometry(calendar)[:2]
                    elif extra == "calendar":
                        # One window, where it was left (closing it may have
                        # let the toolkit give it a new X window).
                        calendar = s.wait_window(CALENDAR_TITLE)
                        self.assertEqual(s.find_windows(CALENDAR_TITLE), [calendar])
                        self.assertEqual(s.window_geometry(calendar)[:2], place)
                    else:
                        program = RECORDERS[extra]
                        expected.append("%s %s" % (program, "1:" + str(s.tmp / "home")
                                                   if extra == "file manager" else "0:"))
                        wait_until(lambda: len(records(record)) == len(expected), SHORT,
                                   "%s to be started" % program)
                        self.assertEqual(sorted(records(record)), sorted(expected))

            # Three calculator choices gave three starts, and nothing was left unreaped.
            self.assertEqual(sum(r.startswith("gnome-calculator ") for r in records(record)), 3)
            self.assertEqual(zombies(s.program.pid), [])

            # The submenu once more, for a look: opened from an eye and left open.
            menu = open_popup_at(s, *at_window(left))
            before = set(s.popup_menus())
            x, y = item_point(s, menu, EXTRAS_ITEM, MENU_ITEMS)
            s.move_pointer(x - 4, y)
            s.mousemove_relative(4, 0)
            submenu = new_menu(s, before, "the extras submenu")
            s.screenshot(shot)
            print("\nextras submenu screenshot: %s" % shot)
            s.key("Escape")
            s.key("Escape")
            wait_until(lambda: not s.is_viewable(submenu), SHORT, "the submenu to close")

            self.assertEqual(s.terminate(), 0)

    def test_launchers_without_programs_do_nothing(self):
        empty = Path(self.tmp) / "empty"
        empty.mkdir()
        with Session(window_manager=True, extra_env={"PATH": str(empty)}) as s:
            panel = s.wait_window(PANEL_TITLE)
            left, _ = wait_docked_eyes(s)
            x, y, w, h = s.window_geometry(left)
            for extra in ("calculator", "text editor", "file manager"):
                with self.subTest(extra=extra):
                    choose_extra(s, (x + w // 2, y + h // 2), extra, "keys")
                    # A message would be a window captioned with the title.
                    self.assertEqual(s.find_windows("Pupix2"), [])
                    self.assertTrue(s.is_running())
                    self.assertEqual(zombies(s.program.pid), [])
            self.assertTrue(s.is_viewable(panel))
            self.assertEqual(s.terminate(), 0)
            self.assertNotIn("QProcess", s.log_text())

    def test_calendar_reopens_where_the_user_last_closed_it(self):
        shots = [Path(os.environ.get("PUPIX2_CALENDAR_SCREENSHOT")
                      or Path(tempfile.gettempdir()) / "pupix2-calendar.png")]
        shots.append(shots[0].with_name(shots[0].stem + "-later.png"))
        with Session(window_manager=True) as s:
            panel = s.wait_window(PANEL_TITLE)
            wait_docked_eyes(s)

            def at_panel():
                ox, oy = client_origin(s, panel)
                cx, cy = centre(PUPIL_SIZE_LABEL)
                return ox + cx, oy + cy

            # First run: the designed place, nothing saved by showing it.
            choose_extra(s, at_panel(), "calendar", "keys")
            calendar = s.wait_window(CALENDAR_TITLE)
            self.assertEqual(s.window_geometry(calendar)[:2], CALENDAR_DESIGNED)
            self.assertIsNone(self.saved_calendar(s))

            # The clock runs: its face changes within a few seconds.
            x, y, w, h = s.window_geometry(calendar)
            clock = (x, y + h - CLOCK_HEIGHT, w, CLOCK_HEIGHT)
            first = s.grab(*clock)
            s.screenshot(s.tmp / "first.png")
            wait_until(lambda: s.grab(*clock) != first, SHORT, "the clock to move on")
            s.screenshot(s.tmp / "later.png")
            convert = shutil.which("convert-im6.q16") or shutil.which("convert-im6")
            for source, target in zip(("first.png", "later.png"), shots):
                subprocess.run([convert, str(s.tmp / source), "-crop",
                                "%dx%d+%d+%d" % (w + 20, h + 40, x - 10, y - 30), "+repage",
                                str(target)], check=True, timeout=30)
            print("\ncalendar screenshots: %s %s" % tuple(shots))

            # Moved, closed and chosen again in the same run: where it was left.
            s._x(["xdotool", "windowmove", str(calendar), "400", "300"])
            wait_until(lambda: s.window_geometry(calendar)[:2] != CALENDAR_DESIGNED, SHORT,
                       "the calendar to move")
            moved = s.window_geometry(calendar)[:2]
            close_with_keys(s, calendar)
            self.assertEqual(self.saved_calendar(s), moved)
            choose_extra(s, at_panel(), "calendar", "mouse")
            calendar = s.wait_window(CALENDAR_TITLE)
            self.assertEqual(s.window_geometry(calendar)[:2], moved)

            # Moved again but not closed: ending the program does not save that.
            s._x(["xdotool", "windowmove", str(calendar), "600", "500"])
            wait_until(lambda: s.window_geometry(calendar)[:2] != moved, SHORT,
                       "the calendar to move again")
            self.assertEqual(s.terminate(signal.SIGTERM), 0)
            self.assertEqual(self.saved_calendar(s), moved)

            # The next run opens it where the user last closed it.
            s.start()
            panel = s.wait_window(PANEL_TITLE)
            self.assertEqual(s.find_windows(CALENDAR_TITLE), [])
            choose_extra(s, at_panel(), "calendar", "keys")
            calendar = s.wait_window(CALENDAR_TITLE)
            self.assertEqual(s.window_geometry(calendar)[:2], moved)
            self.assertEqual(s.terminate(), 0)

    @unittest.skipUnless((REPO / "src" / "fontviewer").is_dir(), "no font viewer in this build")
    def test_viewer_and_calendar_first_chosen_after_a_start_show_as_designed(self):
        shot = Path(os.environ.get("PUPIX2_VIEWER_CALENDAR_SCREENSHOT")
                    or Path(tempfile.gettempdir()) / "pupix2-viewer-calendar.png")
        with Session(window_manager=True) as s:
            panel = s.wait_window(PANEL_TITLE)
            left, right = wait_docked_eyes(s)
            ox, oy = client_origin(s, panel)
            cx, cy = centre(PUPIL_SIZE_LABEL)
            openers = [(ox + cx, oy + cy)]
            for eye in (left, right):
                x, y, w, h = s.window_geometry(eye)
                openers.append((x + w // 2, y + h // 2))
            shown = []

            def opener():
                """A place of an eye or the panel that no extras window (with its frame) covers."""
                frames = [s.window_geometry(window) for window in shown]
                for px, py in openers:
                    if not any(x - 30 <= px < x + w + 30 and y - 40 <= py < y + h + 30
                               for x, y, w, h in frames):
                        return px, py
                self.fail("the extras windows cover the eyes and the panel")

            # The viewer: its designed size, wholly on the screen, with the
            # faces listed on the left and the sample text in the first face on the right.
            choose_extra(s, opener(), "font viewer", "keys")
            viewer = s.wait_window(FONT_VIEWER_TITLE)
            shown.append(viewer)
            vx, vy, vw, vh = s.window_geometry(viewer)
            self.assertEqual((vw, vh), VIEWER_SIZE)
            self.assertTrue(0 <= vx and vx + vw <= SCREEN[0] and 0 <= vy and vy + vh <= SCREEN[1],
                            (vx, vy, vw, vh))

            def viewer_filled():
                image = s.grab(vx, vy, vw, vh)
                listed = dark_pixels(image, 4, vh - 120, VIEWER_LIST_WIDTH - 20, vh - 4)
                sample = dark_pixels(image, VIEWER_LIST_WIDTH + 16, vh - 150, vw - 24, vh - 4)
                return listed > 50 and sample > 200
            wait_until(viewer_filled, SHORT, "the viewer's list and sample text to be drawn")

            # The calendar: its designed place, today's month above a running clock.
            choose_extra(s, opener(), "calendar", "mouse")
            calendar = s.wait_window(CALENDAR_TITLE)
            shown.append(calendar)
            self.assertEqual(s.window_geometry(calendar)[:2], CALENDAR_DESIGNED)
            _, _, cw, ch = s.window_geometry(calendar)
            self.assertGreaterEqual((cw, ch), (178, 192))

            def calendar_filled():
                image = s.grab(*CALENDAR_DESIGNED, cw, ch)
                return (dark_pixels(image, 0, ch // 3, cw, ch - CLOCK_HEIGHT) > 100
                        and dark_pixels(image, 0, ch - CLOCK_HEIGHT, cw, ch) > 20)
            wait_until(calendar_filled, SHORT, "the calendar's month and clock to be drawn")
            self.assertIsNone(self.saved_calendar(s))
            s.screenshot(shot)
            print("\nviewer and calendar screenshot: %s" % shot)

            # Chosen again, each is the one window, brought to the front.
            for title, window, extra in ((FONT_VIEWER_TITLE, viewer, "font viewer"),
                                         (CALENDAR_TITLE, calendar, "calendar")):
                with self.subTest(extra=extra):
                    choose_extra(s, opener(), extra, "mouse")
                    wait_until(lambda: topmost(s, [viewer, calendar]) == window, SHORT,
                               "the %s to come to the front" % extra)
                    self.assertEqual(s.find_windows(title), [window])
            self.assertEqual(s.terminate(), 0)

    @unittest.skipUnless((REPO / "src" / "fontviewer").is_dir(), "no font viewer in this build")
    def test_font_viewer_chosen_twice_is_one_window(self):
        with Session(window_manager=True) as s:
            left, _ = wait_docked_eyes(s)
            x, y, w, h = s.window_geometry(left)
            at = (x + w // 2, y + h // 2)
            choose_extra(s, at, "font viewer", "keys")
            viewer = s.wait_window(FONT_VIEWER_TITLE)
            choose_extra(s, at, "font viewer", "mouse")
            wait_until(lambda: s.is_viewable(viewer), SHORT, "the viewer to stay shown")
            self.assertEqual(s.find_windows(FONT_VIEWER_TITLE), [viewer])
            self.assertEqual(s.terminate(), 0)


    @unittest.skipUnless((REPO / "src" / "fontviewer").is_dir(), "no font viewer in this build")
    def test_progress_window_is_painted_while_the_sheet_is_built(self):
        # A thousand faces, and the program run in short slices (SIGSTOP and
        # SIGCONT) so that the screen can be read while the build is going on.
        config = make_faces(Path(self.tmp) / "faces", 1000)
        shot = Path(os.environ.get("PUPIX2_PROGRESS_SCREENSHOT")
                    or Path(tempfile.gettempdir()) / "pupix2-progress.png")
        with Session(window_manager=True, extra_env={"FONTCONFIG_FILE": config}) as s:
            s.wait_window(PANEL_TITLE)
            pid = s.program.pid
            looks = []
            seen = False
            try:
                open_all_fonts_sheet(s)
                deadline = time.monotonic() + 120
                while time.monotonic() < deadline:
                    os.kill(pid, signal.SIGSTOP)
                    wait_until(lambda: stopped(pid), SHORT, "the program to stop")
                    windows = s.find_windows(PROGRESS_TITLE)
                    if windows:
                        seen = True
                        x, y, w, h = s.window_geometry(windows[0])
                        look = progress_look(s.grab(x, y, w, h))
                        if look[0] > 40 and not any(earlier[0] > 40 for earlier in looks):
                            s.screenshot(shot)
                        looks.append(look)
                    elif seen or s.find_windows(SHEET_TITLE):
                        break
                    os.kill(pid, signal.SIGCONT)
                    time.sleep(0.002)
            finally:
                os.kill(pid, signal.SIGCONT)
            print("\nprogress window screenshot: %s; (navy, white, bar) while shown: %s"
                  % (shot, looks))
            self.assertTrue(seen, "the progress window was never shown")
            painted = [look for look in looks if look[0] > 40 and look[1] > 40]
            self.assertTrue(painted, "the progress window was shown unpainted: %s" % looks)
            # Painted while the build goes on, its bar moving with it.
            bars = [look[2] for look in painted]
            self.assertGreater(max(bars), min(bars), "the bar never moved: %s" % looks)
            self.assertEqual(bars, sorted(bars))

            sheet = s.wait_window(SHEET_TITLE, timeout=120)
            s.key("alt+x", window=sheet)
            s.wait_window_gone(sheet, timeout=60)
            self.assertEqual(s.terminate(), 0)

    @unittest.skipUnless((REPO / "src" / "fontviewer").is_dir(), "no font viewer in this build")
    def test_help_from_the_sheet_comes_to_the_front_and_takes_input(self):
        shot = Path(os.environ.get("PUPIX2_SHEET_HELP_SCREENSHOT")
                    or Path(tempfile.gettempdir()) / "pupix2-sheet-help.png")
        with Session(window_manager=True) as s:
            s.wait_window(PANEL_TITLE)
            open_all_fonts_sheet(s)
            sheet = s.wait_window(SHEET_TITLE, timeout=60)
            s.key("alt+h", window=sheet)
            help_window = s.wait_window(HELP_TITLE)

            # In front of the sheet, which stays open (the window manager lists
            # its windows bottom to top).
            def stacking():
                out = s._x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
                return [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()]
            wait_until(lambda: help_window in stacking()
                       and stacking().index(help_window) > stacking().index(sheet),
                       SHORT, "the help to come in front of the sheet")
            self.assertTrue(s.is_viewable(sheet))

            # It takes the keyboard: a page down scrolls the document.
            x, y, w, h = s.window_geometry(help_window)
            before = s.grab(x, y, w, h)
            s.key("Next", window=help_window)
            wait_until(lambda: s.grab(x, y, w, h) != before, SHORT,
                       "the help to scroll at a key press")
            s.screenshot(shot)
            print("\nhelp over the sheet screenshot: %s" % shot)

            # Closed again, the sheet goes on taking input.
            s.key("alt+F4", window=help_window)
            s.wait_window_gone(help_window)
            s.key("alt+x", window=sheet)
            s.wait_window_gone(sheet)
            self.assertEqual(s.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
