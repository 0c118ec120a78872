"""The program on the desktops people use: openbox with an XEmbed tray, KWin,
xfwm4 with xfce4-panel, whose tray is a StatusNotifierItem host, and GNOME
Shell on X11 with the AppIndicator extension.  Each desktop runs on its own
display and session bus and goes through one table of checks: the eyes stay
shown and out of the taskbar, clicks and double clicks on an eye, a drag, the
tray icon, and the places kept from one start to the next and through hiding
the panel, whatever the window manager's frame."""

import os
import subprocess
import time
import unittest

from desktops import DesktopSession, desktops_to_run
from harness import PANEL_TITLE, SCREEN, build_reg, wait_until
from test_extras import FONT_VIEWER_TITLE, VERSION_TITLE, choose_extra
from test_panel import CLIENT_SIZE, HIDE_BUTTON, centre

# A first run's eye: width 40, height 30, a 41 x 31 window.
EYE_CENTRE = (20, 15)
DRAG = (100, 200)
# Where the other program's window lies, away from the eyes until the screenshot.
OTHER_WINDOW = "320x160+700+300"
SHORT = 5.0

# The windows libwnck, which Xfce's tasklist is built on, would list.
WNCK_TASKLIST = """
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("Wnck", "3.0")
from gi.repository import Gtk, Wnck
screen = Wnck.Screen.get_default()
screen.force_update()
for window in screen.get_windows():
    if not window.is_skip_tasklist():
        print(window.get_xid())
"""

# A person's double click: two presses held 60 ms, 100 ms apart.
PERSON_DOUBLE_CLICK = ["mousedown", 1, "sleep", 0.06, "mouseup", 1, "sleep", 0.1,
                       "mousedown", 1, "sleep", 0.06, "mouseup", 1]
# A quick double click, or a touchpad's double tap: no time between press and release.
QUICK_DOUBLE_CLICK = ["click", "--repeat", 2, "--delay", 40, 1]
QUICK_CLICK = ["click", 1]

# The places every run stores: (section, left, top).
PLACES = (("MainForm", "left", "top"), ("LeftEye", "left", "top"), ("RightEye", "left", "top"))
# Where the rows that start the program anew put the panel first: clear of
# every top bar, so that a place that creeps shows.
PANEL_PLACE = (500, 300)
# How far a window may show from where the run before left it.
PLACE_SLACK = 2
# How long a hidden panel is watched, and how often.
WATCH = 3.0
WATCH_EVERY = 0.05


class DesktopsTest(unittest.TestCase):

    def test_desktops(self):
        for desktop in desktops_to_run():
            with self.subTest(desktop=desktop.name):
                settings = {"MainForm": {"vis": 0, "pea": 1}}
                with DesktopSession(desktop, settings=settings) as s:
                    self.run_table(s, desktop)

    def run_table(self, s, desktop):
        left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")
        self.wait_docked(s, left, right)
        other = self.start_other_program(s)
        checks = [
            ("eyes stay shown while another program has the focus", self.check_other_focus),
            ("eyes are in no taskbar", self.check_no_taskbar),
            ("a person's double click shows the panel", self.check_double_click(PERSON_DOUBLE_CLICK)),
            ("a quick double click shows the panel", self.check_double_click(QUICK_DOUBLE_CLICK)),
            ("a drag moves the eye by the pointer's travel", self.check_drag),
            ("the tray icon shows the panel", self.check_tray_shows_panel),
            ("the tray icon's right button opens the popup menu", self.check_tray_menu),
            ("an eye's right button opens the popup menu", self.check_eye_menu),
            ("dialogs have no taskbar entry of their own", self.check_dialogs_off_taskbar),
            # Last: a move stuck to the pointer would spoil every later check.
            ("a quick click leaves the eye in place", self.check_quick_click),
        ]
        for name, check in checks:
            with self.subTest(desktop=desktop.name, check=name):
                check(s, desktop, left, right, other)
        shots = os.environ.get("PUPIX2_DESKTOP_SCREENSHOTS")
        if shots:
            # The other program's window under the eyes, raised above it, the
            # panel shown beside them and the tray icon up.
            lx, ly = s.window_geometry(left)[:2]
            s.xdotool("windowmove", other, lx - 40, ly - 40)
            s.xdotool("windowraise", left)
            s.xdotool("windowraise", right)
            wait_until(lambda: s.window_geometry(other)[0] < lx, SHORT, "the other window to move")
            self.arrive(s, self.eye_centre(s, left))
            s.xdotool(*PERSON_DOUBLE_CLICK)
            wait_until(lambda: s.find_windows(PANEL_TITLE), SHORT, "the panel")
            s.screenshot(os.path.join(shots, desktop.wm + ".png"))
        # The other program goes: where the user has worked in another window,
        # window managers that prevent focus stealing keep it there.
        for name, proc in s._helpers:
            if name == "xmessage":
                s._stop(proc)
        s.wait_window_gone(other, SHORT)
        # These start the program anew, each run where the one before left it.
        restarts = [
            ("three starts with the panel hidden keep every place", self.check_starts(0)),
            ("three starts with the panel shown keep every place", self.check_starts(1)),
            ("three hides and shows from the tray keep the panel's place",
             self.check_tray_cycles),
        ]
        for name, check in restarts:
            with self.subTest(desktop=desktop.name, check=name):
                check(s, desktop)

    # -- helpers ----------------------------------------------------------------

    def wait_docked(self, s, left, right):
        def docked():
            lg, rg = s.window_geometry(left), s.window_geometry(right)
            return rg[:2] == (lg[0] + lg[2], lg[1]) and (lg, rg)
        return wait_until(docked, 10, "the right eye to dock against the left one")

    def start_other_program(self, s):
        proc = s._spawn("xmessage", ["xmessage", "-geometry", OTHER_WINDOW, "-name", "other",
                                     "another program"], s.tool_env())
        s._helpers.append(("xmessage", proc))
        other = wait_until(lambda: s._x(["xdotool", "search", "--onlyvisible", "--classname",
                                         "^other$"], check=False).split(),
                           15, "the other program's window")
        return int(other[0])

    def eye_centre(self, s, window):
        x, y = s.window_geometry(window)[:2]
        return x + EYE_CENTRE[0], y + EYE_CENTRE[1]

    def arrive(self, s, point):
        """Puts the pointer on point with real motion for its last pixels."""
        s.move_pointer(point[0] - 3, point[1] - 3)
        s.mousemove_relative(3, 3)

    def show_then_hide_panel(self, s, what, focused=False):
        panel = wait_until(lambda: s.find_windows(PANEL_TITLE), SHORT,
                           "the panel to be shown by %s" % what)[0]
        if focused:
            self.wait_focused(s, panel, "the panel shown by %s" % what)
        x, y, w, h = s.window_geometry(panel)
        cx, cy = centre(HIDE_BUTTON)
        self.arrive(s, (x + w - CLIENT_SIZE[0] + cx, y + h - CLIENT_SIZE[1] + cy))
        s.click()
        s.wait_window_gone(panel, SHORT)

    def new_menu(self, s, before, any_client):
        def opened():
            if any_client:
                menus = self.override_redirect_windows(s)
            else:
                menus = s.popup_menus()
            new = [m for m in menus if m not in before]
            return new[0] if new else None
        return opened

    @staticmethod
    def override_redirect_windows(s):
        found = []
        for line in s._x(["xwininfo", "-root", "-children"], check=False).splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            window = int(line.split()[0], 16)
            info = s._x(["xwininfo", "-id", str(window)], check=False)
            if "IsViewable" in info and "Override Redirect State: yes" in info:
                w = int(info.split("Width:")[1].split()[0])
                h = int(info.split("Height:")[1].split()[0])
                if w > 40 and h > 40:
                    found.append(window)
        return found

    def right_click_opens_menu(self, s, point, any_client=False):
        before = set(self.override_redirect_windows(s) if any_client else s.popup_menus())
        self.arrive(s, point)
        s.mouse_down(3)
        try:
            menu = wait_until(self.new_menu(s, before, any_client), SHORT, "a popup menu")
        finally:
            s.mouse_up(3)
        # Sent to the focused window, not with --window: a key that hides its
        # window could stay down and repeat.
        s.xdotool("key", "Escape")
        wait_until(lambda: not s.is_viewable(menu), SHORT, "the menu to close")
        wait_until(lambda: not s.keys_down(), SHORT, "every key to be up")

    def tray_icon_point(self, s, desktop):
        if desktop.tray == "appindicator":
            return self.top_bar_icon_point(s)
        if not desktop.notifier_tray:
            icon = wait_until(s.tray_icons, 15, "the tray icon")[0]
            x, y, w, h = s.window_geometry(icon)
            return x + w // 2, y + h // 2
        # The panel draws the icon itself: its pupils are the only black on it.
        panel = wait_until(lambda: s._x(["xdotool", "search", "--onlyvisible", "--classname",
                                         "^xfce4-panel$"], check=False).split(),
                           15, "xfce4-panel's window")
        px, py, pw, ph = s.window_geometry(int(panel[0]))

        points = wait_until(lambda: s.grab(px, py, pw, ph).points((0, 0, 0)), 15,
                            "the tray icon in xfce4-panel")
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return px + (min(xs) + max(xs)) // 2, py + (min(ys) + max(ys)) // 2

    @staticmethod
    def tray_clicks(desktop):
        """What shows the panel from the tray: the double click on an XEmbed
        tray and in GNOME's top bar (AppIndicator activates on a double click
        and opens the menu on a single one), a click on the other notifier hosts."""
        if desktop.notifier_tray and desktop.tray != "appindicator":
            return QUICK_CLICK
        return PERSON_DOUBLE_CLICK

    def top_bar_icon_point(self, s):
        """The program's icon among the AppIndicator icons in GNOME's top bar:
        its white eyes are the only white right of the clock and left of the
        system menu's icon."""
        # The system menu's icon starts some 30 pixels from the right edge.
        x0, bar = SCREEN[0] // 2 + 120, 30
        span = SCREEN[0] - 45 - x0

        def white_box():
            image = s.grab(x0, 0, span, bar)
            points = [(x, y) for y in range(bar) for x in range(span)
                      if min(image.pixel(x, y)) >= 235]
            if not points:
                return None
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            return min(xs), min(ys), max(xs), max(ys)

        # The extension takes some seconds to put a new icon up, and the bar's
        # icons still move while it lays them out (a stopped copy's icon going,
        # the new one coming in): a person clicks the icon once it stands still.
        seen = []

        def settled():
            seen.append(white_box())
            return seen[-1] is not None and seen[-2:] == [seen[-1]] * 2 and seen[-1]
        left, top, right, bottom = wait_until(settled, 30, "the tray icon in GNOME's top bar",
                                              interval=0.25)
        return x0 + (left + right) // 2, (top + bottom) // 2

    def shell_menu_opens(self, s, point):
        """A right click on point opens a menu that the shell draws itself,
        below the top bar; Escape closes it again."""
        x = min(max(0, point[0] - 250), SCREEN[0] - 500)
        area = (x, 32, 500, 200)
        before = s.grab(*area)

        def changed():
            now = s.grab(*area)
            return sum(now.pixel(x, y) != before.pixel(x, y)
                       for y in range(0, area[3], 4) for x in range(0, area[2], 4)) > 200
        self.arrive(s, point)
        s.click(3)
        wait_until(changed, SHORT, "the top bar's menu for the icon")
        s.xdotool("key", "Escape")
        wait_until(lambda: not changed(), SHORT, "the menu to close")

    def stored_places(self, s):
        saved = s.read_settings()
        return {section: (int(saved[section][x]), int(saved[section][y]))
                for section, x, y in PLACES}

    def start_anew(self, s, vis, panel_place=None):
        """Ends the running program (it saves), stores the panel shown or
        hidden (and at panel_place), and starts it again once the eyes are
        back and docked."""
        if s.is_running():
            self.assertEqual(s.terminate(), 0)
        saved = s.read_settings()
        saved["MainForm"]["vis"] = str(vis)
        if panel_place:
            saved["MainForm"]["left"], saved["MainForm"]["top"] = map(str, panel_place)
        s.write_settings(build_reg(saved))
        before = self.stored_places(s)
        s.start()
        left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")
        self.wait_docked(s, left, right)
        return before, left, right

    def assert_panel_stays_hidden(self, s):
        """Watches the panel every 50 ms for a while: after the designed show
        at start it may flash up for one look at most, and ends hidden."""
        seen = []
        end = time.monotonic() + WATCH
        while time.monotonic() < end:
            seen.append(bool(s.find_windows(PANEL_TITLE)))
            time.sleep(WATCH_EVERY)
        after_start = seen[seen.index(False):] if False in seen else seen
        trail = int(1.0 / WATCH_EVERY)
        self.assertFalse(any(a and b for a, b in zip(after_start, after_start[1:])),
                         "the hidden panel came up and stayed: %s" % seen)
        self.assertFalse(any(seen[-trail:]), "the hidden panel is on the screen: %s" % seen)

    def wait_focused(self, s, window, what):
        def focused():
            return s._x(["xdotool", "getwindowfocus", "-f"], check=False).strip()
        try:
            wait_until(lambda: focused() == str(window), SHORT, "%s to have the focus" % what)
        except AssertionError as e:
            raise AssertionError("%s; 0x%x has it (eyes: %s)" % (
                e, int(focused() or 0), [s.find_windows(t) for t in ("LeftEye", "RightEye")])) \
                from None

    def assert_near(self, shown, stored, what):
        self.assertTrue(all(abs(a - b) <= PLACE_SLACK for a, b in zip(shown, stored)),
                        "%s shows at %s, left at %s" % (what, shown, stored))

    def hide_panel(self, s, panel):
        x, y, w, h = s.window_geometry(panel)
        cx, cy = centre(HIDE_BUTTON)
        self.arrive(s, (x + w - CLIENT_SIZE[0] + cx, y + h - CLIENT_SIZE[1] + cy))
        s.click()
        s.wait_window_gone(panel, SHORT)

    # -- checks -------------------------------------------------------------------

    def check_other_focus(self, s, desktop, left, right, other):
        s._x(["xdotool", "windowactivate", str(other)], check=False)
        s.focus_window(other)
        # A few frame ticks under the other program's focus: the pupils follow a warp.
        x, y, w, h = s.window_geometry(left)
        for place in ((0, 1000), (1279, 0)):
            before = s.grab(x, y, w, h)
            s.move_pointer(*place)
            wait_until(lambda: s.grab(x, y, w, h) != before, SHORT, "a frame tick")
        for window in (left, right):
            self.assertTrue(s.is_viewable(window), "eye 0x%x hidden" % window)

    def check_no_taskbar(self, s, desktop, left, right, other):
        for window in (left, right):
            state = s.window_property(window, "_NET_WM_STATE")
            kind = s.window_property(window, "_NET_WM_WINDOW_TYPE")
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
            self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
            self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", kind)
            self.assertNotIn("_NET_WM_WINDOW_TYPE_UTILITY", kind)
            self.assertIn("not found", s.window_property(window, "WM_TRANSIENT_FOR"))

    def check_double_click(self, clicks):
        def check(s, desktop, left, right, other):
            place = s.window_geometry(left)[:2]
            self.arrive(s, self.eye_centre(s, left))
            s.xdotool(*clicks)
            self.show_then_hide_panel(s, "the double click")
            self.assertEqual(s.window_geometry(left)[:2], place)
        return check

    def check_drag(self, s, desktop, left, right, other):
        x, y = s.window_geometry(left)[:2]
        target = (x + DRAG[0], y + DRAG[1])
        self.arrive(s, self.eye_centre(s, left))
        s.mouse_down()
        try:
            for _ in range(10):
                s.mousemove_relative(DRAG[0] // 10, DRAG[1] // 10)

            # A window manager takes the move over some time after it is
            # asked; until it has caught up, the pointer wiggles in place.
            def caught_up():
                if s.window_geometry(left)[:2] == target:
                    return True
                s.mousemove_relative(1, 0)
                s.mousemove_relative(-1, 0)
                return False
            try:
                wait_until(caught_up, SHORT, "the eye to follow the pointer to %s" % (target,))
            except AssertionError as e:
                raise AssertionError("%s; the eye is at %s" % (e, s.window_geometry(left)[:2])) \
                    from None
        finally:
            s.mouse_up()
        self.wait_docked(s, left, right)
        self.assertEqual(s.window_geometry(left)[:2], target)

    def check_tray_shows_panel(self, s, desktop, left, right, other):
        point = self.tray_icon_point(s, desktop)
        self.arrive(s, point)
        s.xdotool(*self.tray_clicks(desktop))
        self.show_then_hide_panel(s, "the tray icon", focused=True)

    def check_tray_menu(self, s, desktop, left, right, other):
        if desktop.tray == "appindicator":
            self.shell_menu_opens(s, self.tray_icon_point(s, desktop))
            return
        # A notifier host may draw the program's menu itself.
        self.right_click_opens_menu(s, self.tray_icon_point(s, desktop),
                                    any_client=desktop.notifier_tray)

    def check_eye_menu(self, s, desktop, left, right, other):
        self.right_click_opens_menu(s, self.eye_centre(s, left))

    def check_dialogs_off_taskbar(self, s, desktop, left, right, other):
        if desktop.tray != "xfce4-panel":
            return
        # The viewer has an entry of its own; its version box, a dialog of it, has none.
        choose_extra(s, self.eye_centre(s, left), "font viewer", "keys")
        viewer = s.wait_window(FONT_VIEWER_TITLE)
        s.key("alt+h", window=viewer)
        s.key("a")
        box = s.wait_window(VERSION_TITLE)
        try:
            listed = self.tasklist(s)
            self.assertIn(viewer, listed, "the viewer in the taskbar")
            self.assertNotIn(box, listed, "the version box in the taskbar")
        finally:
            s.key("Escape", window=box)
            s.wait_window_gone(box, SHORT)
            s.key("alt+x", window=viewer)
            s.wait_window_gone(viewer, SHORT)

    @staticmethod
    def tasklist(s):
        """The windows a taskbar lists, as Xfce's reads them (libwnck)."""
        out = subprocess.run(["/usr/bin/python3", "-c", WNCK_TASKLIST], env=s.tool_env(),
                             capture_output=True, text=True, timeout=30, check=True).stdout
        return [int(line) for line in out.split()]

    def check_quick_click(self, s, desktop, left, right, other):
        x, y, w, h = s.window_geometry(left)
        self.arrive(s, self.eye_centre(s, left))
        s.xdotool(*QUICK_CLICK)
        before = s.grab(x, y, w, h)
        for _ in range(6):
            s.mousemove_relative(15, 10)
        # The pupil looks after the pointer: a tick has passed since the motion.
        wait_until(lambda: s.grab(x, y, w, h) != before, SHORT, "a frame tick")
        self.assertEqual(s.window_geometry(left), (x, y, w, h))


    def check_starts(self, vis):
        def check(s, desktop, *_):
            for run in range(1, 4):
                before, left, right = self.start_anew(s, vis, PANEL_PLACE if run == 1 else None)
                shown = {"LeftEye": left, "RightEye": right}
                if vis:
                    shown["MainForm"] = s.wait_window(PANEL_TITLE)
                    self.wait_focused(s, shown["MainForm"], "the panel at start")
                else:
                    self.assert_panel_stays_hidden(s)
                for section, window in shown.items():
                    self.assert_near(s.window_geometry(window)[:2], before[section],
                                     "run %d: %s" % (run, section))
                self.assertEqual(s.terminate(), 0)
                self.assertEqual(self.stored_places(s), before, "run %d stored" % run)
        return check

    def check_tray_cycles(self, s, desktop, *_):
        before = self.start_anew(s, 1, PANEL_PLACE)[0]
        panel = s.wait_window(PANEL_TITLE)
        place = s.window_geometry(panel)[:2]
        self.assert_near(place, before["MainForm"], "the panel")
        for cycle in range(1, 4):
            self.hide_panel(s, panel)
            self.arrive(s, self.tray_icon_point(s, desktop))
            s.xdotool(*self.tray_clicks(desktop))
            panel = wait_until(lambda: s.find_windows(PANEL_TITLE), SHORT,
                               "the tray icon to show the panel")[0]
            wait_until(lambda: s.window_geometry(panel)[:2] == place, SHORT,
                       "the panel back at %s after cycle %d (at %s)"
                       % (place, cycle, s.window_geometry(panel)[:2]))
        self.assertEqual(s.terminate(), 0)
        self.assertEqual(self.stored_places(s)["MainForm"], place)


if __name__ == "__main__":
    unittest.main()
