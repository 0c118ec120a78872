"""The pupils follow the pointer after the eyes have come to rest: moved as a
person moves it (XTest motion) they follow at once, and warped (which raises no
motion) they follow within the slow poll's period. The X11 source's motion
watch is also checked on its own, since the poll alone would move the pupils
within these deadlines."""

import os
import time
import unittest

import xwire
from harness import Session, wait_until

RED = 255                     # stored colours are 0x00BBGGRR
# The slow poll that catches warps runs every two seconds. Motion wakes the eyes at
# once; the deadlines leave room for a loaded machine.
POLL_PERIOD = 2.0
FOLLOW_MOTION = 1.0
FOLLOW_WARP = POLL_PERIOD + 1.0

# Moves the pointer under the X11 source's motion watch and counts its reports.
SOURCE_CHECK = os.environ.get("PUPIX2_X11POINTERSOURCE", "")


def pupil_centre_x(image):
    points = image.points((255, 0, 0))
    if not points:
        return None
    xs = [p[0] for p in points]
    return (min(xs) + max(xs)) / 2


class PointerTest(unittest.TestCase):

    def eyes(self, s):
        left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")

        def docked():
            lg, rg = s.window_geometry(left), s.window_geometry(right)
            return (lg, rg) if rg[:2] == (lg[0] + lg[2], lg[1]) else None
        return wait_until(docked, 10, "the right eye docked to the left one")

    def pupils_look(self, s, geometries, side):
        """Both pupils on the given side ('left' or 'right') of their eyes."""
        for x, y, w, h in geometries:
            centre = pupil_centre_x(s.grab(x, y, w, h))
            if centre is None:
                return False
            if (centre < w / 2) != (side == "left"):
                return False
        return True

    def come_to_rest(self, s, geometries):
        """Waits until the eyes' pixels stay unchanged over more than a poll
        period, so that the frame tick has gone to sleep."""
        shown = []

        def at_rest():
            now = [s.grab(*g).data for g in geometries]
            if shown and now == shown[-1][1] and time.monotonic() - shown[-1][0] > POLL_PERIOD:
                return True
            if not shown or now != shown[-1][1]:
                shown.append((time.monotonic(), now))
            return False
        wait_until(at_rest, 20, "the eyes to come to rest")

    def test_pupils_follow_after_rest(self):
        cases = [
            ("XTest motion", lambda s, to: self.move_as_a_person(s, to), FOLLOW_MOTION),
            ("warp", lambda s, to: self.warp(s, to), FOLLOW_WARP),
        ]
        settings = {"MainForm": {"kurome": RED, "pea": 1, "width": 80, "pupixh": 60}}
        with Session(settings=settings) as s:
            geometries = self.eyes(s)
            (lx, ly, _, lh), (rx, ry, rw, _) = geometries
            middle_y = ly + lh // 2
            # Beside the pair, clear of the control panel to its right.
            sides = {"left": (max(0, lx - 120), middle_y), "right": (rx + rw + 60, middle_y)}
            s.move_pointer(*sides["left"])
            wait_until(lambda: self.pupils_look(s, geometries, "left"), 5, "pupils to the left")
            for name, move, deadline in cases:
                for side in ("right", "left"):
                    with self.subTest(move=name, side=side):
                        self.come_to_rest(s, geometries)
                        move(s, sides[side])
                        wait_until(lambda: self.pupils_look(s, geometries, side), deadline,
                                   "pupils to the %s" % side, interval=0.01)

    @unittest.skipUnless(SOURCE_CHECK, "needs the built X11 pointer source check")
    def test_x11_source_reports_motion_once_per_watch(self):
        with Session(start_program=False) as s:
            code, output = s.run_check(SOURCE_CHECK)
            self.assertEqual(code, 0, output)

    @staticmethod
    def warp(s, to):
        """A WarpPointer request of our own: the X server reports no motion for it."""
        with xwire.Connection(s.display) as conn:
            conn.warp_pointer(*to)
            conn.sync()

    @staticmethod
    def move_as_a_person(s, to):
        """Relative motion in a few steps from where the pointer is to `to`, from
        one xdotool run."""
        x, y = s.pointer()
        steps, argv = 4, ["xdotool"]
        for i in range(1, steps + 1):
            nx, ny = x + (to[0] - x) * i // steps, y + (to[1] - y) * i // steps
            px, py = x + (to[0] - x) * (i - 1) // steps, y + (to[1] - y) * (i - 1) // steps
            argv += ["mousemove_relative", "--", str(nx - px), str(ny - py)]
        s._x(argv)


if __name__ == "__main__":
    unittest.main()
