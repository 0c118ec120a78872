"""The program on the desktops people use: openbox with an XEmbed tray, KWin,
and xfwm4 with xfce4-panel, whose tray is a StatusNotifierItem host.  Each
desktop runs on its own display and session bus and goes through one table of
checks: the eyes stay shown and out of the taskbar, clicks and double clicks
on an eye, a drag, and the tray icon."""

import os
import unittest

from desktops import DESKTOPS, DesktopSession
from harness import PANEL_TITLE, wait_until
from test_panel import CLIENT_SIZE, HIDE_BUTTON, centre

# A first run's eye: width 40, height 30, a 41 x 31 window.
EYE_CENTRE = (20, 15)
DRAG = (100, 200)
# Where the other program's window lies, away from the eyes until the screenshot.
OTHER_WINDOW = "320x160+700+300"
SHORT = 5.0

# A person's double click: two presses held 60 ms, 100 ms apart.
PERSON_DOUBLE_CLICK = ["mousedown", 1, "sleep", 0.06, "mouseup", 1, "sleep", 0.1,
                       "mousedown", 1, "sleep", 0.06, "mouseup", 1]
# A quick double click, or a touchpad's double tap: no time between press and release.
QUICK_DOUBLE_CLICK = ["click", "--repeat", 2, "--delay", 40, 1]
QUICK_CLICK = ["click", 1]


class DesktopsTest(unittest.TestCase):

    def test_desktops(self):
        for desktop in DESKTOPS:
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
            # Last: a move stuck to the pointer would spoil every later check.
            ("a quick click leaves the eye in place", self.check_quick_click),
        ]
        for name, check in checks:
            with self.subTest(desktop=desktop.name, check=name):
                check(s, desktop, left, right, other)
        shots = os.environ.get("PUPIX2_DESKTOP_SCREENSHOTS")
        if shots:
            # The other program's window under the eyes, raised above it.
            lx, ly = s.window_geometry(left)[:2]
            s.xdotool("windowmove", other, lx - 40, ly - 40)
            s.xdotool("windowraise", left)
            s.xdotool("windowraise", right)
            wait_until(lambda: s.window_geometry(other)[0] < lx, SHORT, "the other window to move")
            s.screenshot(os.path.join(shots, desktop.wm + ".png"))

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

    def show_then_hide_panel(self, s, what):
        panel = wait_until(lambda: s.find_windows(PANEL_TITLE), SHORT,
                           "the panel to be shown by %s" % what)[0]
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
        s.xdotool(*(QUICK_CLICK if desktop.notifier_tray else PERSON_DOUBLE_CLICK))
        self.show_then_hide_panel(s, "the tray icon")

    def check_tray_menu(self, s, desktop, left, right, other):
        # A notifier host may draw the program's menu itself.
        self.right_click_opens_menu(s, self.tray_icon_point(s, desktop),
                                    any_client=desktop.notifier_tray)

    def check_eye_menu(self, s, desktop, left, right, other):
        self.right_click_opens_menu(s, self.eye_centre(s, left))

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


if __name__ == "__main__":
    unittest.main()
