"""Dragging an eye as a hand does, on scaled screens: the button held, many
small relative steps, the eye's place read from the X server after each one.
The eye stays under the pointer and comes back to where it started when the
steps are made backwards, under openbox and KWin, at every scale."""

import os
import unittest

from desktops import KWIN, DesktopSession
from harness import SCREEN, Session, wait_until
from test_scale import RED, ScaleCase, TwoMonitorSession, outline_extent, window_extent

SETTINGS = {"MainForm": {"vis": 0, "pea": 1, "mabataki": 0}}
STEP = (10, 5)
STEPS = 10

# name, extra environment, Xft.dpi, device pixel ratio
SCALES = [
    ("1", {}, 96, 1.0),
    ("Xft.dpi 120", {}, 120, 1.25),
    ("Xft.dpi 144", {}, 144, 1.5),
    ("Xft.dpi 192", {}, 192, 2.0),
    ("QT_SCALE_FACTOR 1.25", {"QT_SCALE_FACTOR": "1.25"}, 96, 1.25),
    ("QT_SCALE_FACTOR 1.5", {"QT_SCALE_FACTOR": "1.5"}, 96, 1.5),
    ("QT_SCALE_FACTOR 2", {"QT_SCALE_FACTOR": "2"}, 96, 2.0),
]

# openbox holds a moved window back at other windows' edges, the docked eye's among
# them; the drag is to land where the pointer went.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
</openbox_config>
"""

SCREENSHOTS = os.environ.get("PUPIX2_SCALE_SCREENSHOTS")


class HandDrag:
    """Drags a window step by step and checks it after each step."""

    def __init__(self, test, s, window, tolerance):
        self.test, self.s, self.window, self.tolerance = test, s, window, tolerance

    def place(self):
        return self.s.window_geometry(self.window)[:2]

    def near(self, place, expected):
        return all(abs(a - b) <= self.tolerance for a, b in zip(place, expected))

    def follow(self, expected, what, still=None):
        """Waits until the window is within the tolerance of `expected` (or stands
        at `still`, where a move may not have begun yet). A window
        manager takes a move over some time after it is asked and moves the
        window only on the motion after that: until the window has caught up,
        the pointer wiggles a pixel away and back."""
        s = self.s

        def there():
            place = self.place()
            if self.near(place, expected) or place == still:
                return True
            s.mousemove_relative(1, 0)
            s.mousemove_relative(-1, 0)
            return False
        try:
            wait_until(there, 5, what)
        except AssertionError as e:
            raise AssertionError("%s: the eye is at %s, expected %s" % (
                e, self.place(), expected)) from None

    def run(self, start, steps, shot=None, back=True):
        """Presses at `start`, makes `steps`, then (when `back`) the same steps
        backwards, and releases; the window must follow every step."""
        s = self.s
        s.move_pointer(start[0] - 3, start[1] - 3)
        s.mousemove_relative(3, 3)
        origin = self.place()
        s.mouse_down()
        try:
            at, moved = origin, False
            if back:
                steps = steps + [(-dx, -dy) for dx, dy in reversed(steps)]
            for i, (dx, dy) in enumerate(steps):
                s.mousemove_relative(dx, dy)
                at = (at[0] + dx, at[1] + dy)
                # The move begins once the pointer has gone the drag distance.
                still = origin if not moved and i < 2 else None
                self.follow(at, "the eye under the pointer after step %d" % (i + 1), still)
                moved = moved or self.place() != origin
                if shot and i == len(steps) - 1:
                    s.screenshot(shot)
        finally:
            s.mouse_up()
        if back:
            self.test.assertTrue(self.near(self.place(), origin),
                                 "the eye ended at %s, not back at %s" % (self.place(), origin))


class DragTest(unittest.TestCase):

    def check_scales(self, s, wm):
        only = os.environ.get("PUPIX2_E2E_SCALES")
        for number, (name, env, dpi, ratio) in enumerate(SCALES):
            if only and number and name not in only.split(","):
                continue
            with self.subTest(window_manager=wm, scale=name):
                if number:
                    self.assertEqual(s.terminate(), 0)
                rdb = s.tmp / "Xresources"
                rdb.write_text("Xft.dpi: %d\n" % dpi)
                s._x(["xrdb", "-load", str(rdb)])
                s.extra_env = dict(env)
                if number:
                    s.start()
                left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")
                # The eye at its size for this scale, docked: its place is final.
                width = wait_until(lambda: s.window_geometry(left)[2] >= 41 * ratio - 1, 10,
                                   "the eye at scale %s" % name)
                self.assertTrue(width)
                x, y, w, h = s.window_geometry(left)
                shot = None
                if SCREENSHOTS and ratio in (1.5, 2.0):
                    shot = os.path.join(SCREENSHOTS, "drag-%s-%s.png" % (wm, name.replace(" ", "")))
                HandDrag(self, s, left, ratio).run((x + w // 2, y + h // 2), [STEP] * STEPS, shot)

                seen = []

                def docked():
                    seen[:] = [s.window_geometry(left), s.window_geometry(right)]
                    return seen[1][:2] == (seen[0][0] + seen[0][2], seen[0][1])
                try:
                    wait_until(docked, 5, "the right eye docked again")
                except AssertionError as e:
                    raise AssertionError("%s: left %s, right %s" % (e, *seen)) from None

    def test_drag_follows_the_pointer_under_openbox(self):
        with Session(settings=SETTINGS, window_manager=True, openbox_rc=OPENBOX_RC) as s:
            self.check_scales(s, "openbox")

    def test_drag_follows_the_pointer_under_kwin(self):
        with DesktopSession(KWIN, settings=SETTINGS) as s:
            self.check_scales(s, "kwin")


# From the first monitor well onto the second: small steps, the boundary crossed mid-drag.
ACROSS = [(40, 0)] * 30


class MixedScaleDragTest(ScaleCase):
    """The docked pair dragged between two monitors of different scale."""

    def eye_size(self, ratio):
        frame = (outline_extent(40, ratio), outline_extent(60, ratio))
        return frame, (window_extent(frame[0], ratio), window_extent(frame[1], ratio))

    def check_arrived(self, s, left, right, ratio):
        """The pair at this monitor's size, touching, each eye drawn whole."""
        frame, size = self.eye_size(ratio)
        lg, rg = self.wait_docked(s, left, right, size)
        s.move_pointer(lg[0] + 5, SCREEN[1] - 1)
        for geometry in (lg, rg):
            # The frame drawn for the old outline stays until the next frame tick.
            def drawn():
                try:
                    self.check_shape(s.grab(*geometry), frame, ends=ratio != 1)
                    return True
                except AssertionError as e:
                    failure[:] = [e]
                    return False
            failure = []
            try:
                wait_until(drawn, 5, "the eye drawn whole")
            except AssertionError:
                raise failure[0] from None
        return lg

    def drag(self, s, left, steps, ratio):
        x, y, w, h = s.window_geometry(left)
        HandDrag(self, s, left, ratio).run((x + w // 2, y + h // 2), steps, back=False)

    def test_pair_dragged_between_monitors_of_different_scale(self):
        settings = {"MainForm": {"width": 40, "pupixh": 60, "pea": 1, "vis": 0, "mabataki": 0,
                                 "kurome": 0x0000FF, "shirome": 0xFFFFFF, "rinkaku": 2}}
        for factors, ratios in (("LEFT=1;RIGHT=2", (1.0, 2.0)), ("LEFT=2;RIGHT=1", (2.0, 1.0))):
            with self.subTest(factors=factors), TwoMonitorSession(
                    settings=settings, start_program=False, window_manager=True,
                    openbox_rc=OPENBOX_RC, extra_env={"QT_SCREEN_SCALE_FACTORS": factors}) as s:
                left, right = self.start(s, None)
                self.check_arrived(s, left, right, ratios[0])
                back = [(-dx, -dy) for dx, dy in ACROSS]
                for trip in range(3):
                    self.drag(s, left, ACROSS, max(ratios))
                    lg = self.check_arrived(s, left, right, ratios[1])
                    self.assertGreaterEqual(lg[0], SCREEN[0], "trip %d: not on the second monitor"
                                            % (trip + 1))
                    if SCREENSHOTS and trip == 0:
                        s._x(["import", "-window", "root", os.path.join(
                            SCREENSHOTS, "monitors-%s.png" % factors.replace(";", "-"))])
                    if trip < 2:
                        self.drag(s, left, back, max(ratios))
                        self.check_arrived(s, left, right, ratios[0])
                # Places saved on the second monitor come back there.
                places = [s.window_geometry(w) for w in (left, right)]
                self.assertEqual(s.terminate(), 0)
                s.start()
                left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")
                lg = self.check_arrived(s, left, right, ratios[1])
                self.assertTrue(all(abs(a - b) <= max(ratios) for a, b in zip(lg, places[0])),
                                "the left eye came back at %s, left at %s" % (lg, places[0]))


if __name__ == "__main__":
    unittest.main()
