"""「いつも手前に表示」 on the desktops people use: both eyes stay above other
windows, step below a focused full-screen window on their monitor (and only
there) and come back when it loses the focus or leaves full screen; the
popup menu's item switches it both ways and the close stores it.  One start
per desktop, on a screen split into two monitors."""

import unittest

import xwire
from desktops import DesktopSession, desktops_to_run
from harness import SCREEN, wait_until
from test_panel import open_popup_at, press_menu_mnemonic

# Two monitors side by side on the one X screen: the left eye on the left
# one, the right eye, not docked, on the right one.
HALF = SCREEN[0] // 2
SETTINGS = {
    "MainForm": {"vis": 0, "pea": 0, "TopMost": 1},
    "LeftEye": {"left": 173, "top": 147},
    "RightEye": {"left": HALF + 260, "top": 147},
}
# Two other programs' windows on the left monitor: one goes full screen.
FULL_WINDOW = "300x120+100+500"
OTHER_WINDOW = "300x120+150+700"
EYE_CENTRE = (20, 15)
# A full-screen window fills the left monitor, or the whole screen where the
# window manager sees only one.
MONITOR_AREAS = ((0, 0, HALF, SCREEN[1]), (0, 0) + SCREEN)
SHORT = 5.0
ADD, REMOVE = 1, 0


class SplitScreenDesktopSession(DesktopSession):
    """A desktop whose screen is two monitors, LEFT and RIGHT, each half of it."""

    def _start_xvfb(self):
        super()._start_xvfb()
        width, height = SCREEN
        self._x(["xrandr", "--setmonitor", "LEFT", "%d/169x%d/270+0+0" % (HALF, height),
                 "screen"])
        self._x(["xrandr", "--setmonitor", "RIGHT",
                 "%d/169x%d/270+%d+0" % (width - HALF, height, HALF), "none"])


class OnTopTest(unittest.TestCase):

    def test_desktops(self):
        for desktop in desktops_to_run():
            with self.subTest(desktop=desktop.name):
                with SplitScreenDesktopSession(desktop, settings=SETTINGS) as s:
                    self.run_checks(s, desktop)

    def run_checks(self, s, desktop):
        left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")
        # The windows on the root that hold the eyes: a window manager's frames, or the eyes.
        frames = {s.toplevel(left), s.toplevel(right)}
        since = s.recorder.count()
        with self.subTest(check="stored on: both eyes above at start"):
            self.wait_above(s, {left: True, right: True})
        full = self.start_other_program(s, "full", FULL_WINDOW)
        other = self.start_other_program(s, "other", OTHER_WINDOW)

        with self.subTest(check="a focused full-screen window on its monitor puts the eye below"):
            self.activate(s, full)
            self.ask_full_screen(s, full, ADD)
            area = wait_until(lambda: s.window_geometry(full) in MONITOR_AREAS and
                              s.window_geometry(full), SHORT, "the window to fill its monitor")
            self.wait_above(s, {left: False})
            self.assert_stacked_below(s, left, full)
        # KWin and Mutter take their monitors from RandR outputs, of which Xvfb has one:
        # the full-screen window then fills the whole screen. xfwm4 takes the screen to be
        # the first monitor and keeps the right eye on it.
        x, y, w, h = s.window_geometry(right)
        apart = not (area[0] <= x + w // 2 < area[0] + area[2])
        below = {left: False, right: apart}
        with self.subTest(check="an eye on the other monitor stays above"):
            if not apart:
                self.skipTest("under %s on Xvfb the full-screen window's monitor holds both eyes"
                              % desktop.wm)
            self.wait_above(s, below)
        with self.subTest(check="the eyes come back when the full-screen window loses the focus"):
            self.activate(s, other)
            self.wait_above(s, {left: True, right: True})
            self.activate(s, full)
            self.wait_above(s, below)
        with self.subTest(check="the eyes come back when the window leaves full screen"):
            self.ask_full_screen(s, full, REMOVE)
            self.wait_above(s, {left: True, right: True})
            self.assert_stacked_below(s, full, left)

        with self.subTest(check="the menu's item switches both eyes, the close stores it"):
            x, y = s.window_geometry(left)[:2]
            for above in (False, True, False):
                menu = open_popup_at(s, x + EYE_CENTRE[0], y + EYE_CENTRE[1])
                press_menu_mnemonic(s, menu, "t")
                self.wait_above(s, {left: above, right: above})
            unmapped = [e for e in s.recorder.events()[since:]
                        if e.kind == "unmap" and e.window in frames]
            self.assertEqual(unmapped, [], "the eyes flickered")
            self.assertEqual(s.terminate(), 0)
            self.assertEqual(s.read_settings()["MainForm"].get("TopMost"), "0")

    # -- helpers ----------------------------------------------------------------

    def start_other_program(self, s, name, geometry):
        proc = s._spawn(name, ["xmessage", "-geometry", geometry, "-name", name, name],
                        s.tool_env())
        s._helpers.append((name, proc))
        found = wait_until(lambda: s._x(["xdotool", "search", "--onlyvisible", "--classname",
                                         "^%s$" % name], check=False).split(),
                           15, "the %s window" % name)
        return int(found[0])

    def wait_above(self, s, wanted):
        def states():
            return {window: "_NET_WM_STATE_ABOVE" in s.window_property(window, "_NET_WM_STATE")
                    for window in wanted}
        try:
            wait_until(lambda: states() == wanted, SHORT, "the eyes' above states %s" % wanted)
        except AssertionError as e:
            raise AssertionError("%s; they are %s" % (e, states())) from None

    def activate(self, s, window):
        with xwire.Connection(s.display) as conn:
            # Asked as a pager asks, which no window manager refuses.
            conn.ask_window_manager(window, "_NET_ACTIVE_WINDOW", 2)
            # xfwm4 writes a second window after the active one.
            wait_until(lambda: conn.windows_of(conn.root, "_NET_ACTIVE_WINDOW")[:1] == [window],
                       SHORT, "window 0x%x to have the focus" % window)

    def ask_full_screen(self, s, window, action):
        with xwire.Connection(s.display) as conn:
            conn.ask_window_manager(window, "_NET_WM_STATE", action,
                                    conn.intern_atom("_NET_WM_STATE_FULLSCREEN"), 0, 1)

    def assert_stacked_below(self, s, lower, upper):
        # The eye steps below once the window manager has reported it out of the above
        # layer, a moment after the state that wait_above() reads.
        def order():
            with xwire.Connection(s.display) as conn:
                return conn.windows_of(conn.root, "_NET_CLIENT_LIST_STACKING")
        try:
            wait_until(lambda: order().index(lower) < order().index(upper), SHORT,
                       "0x%x below 0x%x" % (lower, upper))
        except AssertionError:
            pass
        stacking = order()
        self.assertLess(stacking.index(lower), stacking.index(upper),
                        "0x%x is not below 0x%x in %s" % (lower, upper, stacking))


if __name__ == "__main__":
    unittest.main()
