"""The eyes on scaled screens (Xft.dpi, QT_SCALE_FACTOR): each eye window is
drawn in the screen's own pixels, not a 1x picture scaled up; its shape has no
seam; the pupils look at the pointer; the docked pair touches exactly."""

import math
import os
import unittest

import xwire

from harness import PANEL_TITLE, SCREEN, Session, wait_until
from test_extras import HELP_TITLE, SHEET_TITLE, open_all_fonts_sheet
from test_eyes import pupil_box

ROOT = (0, 255, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)
EYE_COLOURS = {WHITE, BLACK, RED}
# The panel hidden: on a small logical screen it is brought on screen over the eyes.
SETTINGS = {"MainForm": {"width": 40, "pupixh": 60, "pea": 1, "kurome": 0x0000FF,
                         "shirome": 0xFFFFFF, "rinkaku": 2, "mabataki": 0, "vis": 0}}

# name, extra environment, X resources, device pixel ratio
SCALES = [
    ("Xft.dpi 192", {}, "Xft.dpi: 192\n", 2.0),
    ("QT_SCALE_FACTOR 1.5", {"QT_SCALE_FACTOR": "1.5"}, None, 1.5),
    ("Xft.dpi 120", {}, "Xft.dpi: 120\n", 1.25),
    ("Xft.dpi 168", {}, "Xft.dpi: 168\n", 1.75),
    ("QT_SCREEN_SCALE_FACTORS 3", {"QT_SCREEN_SCALE_FACTORS": "3"}, None, 3.0),
]

SCREENSHOTS = os.environ.get("PUPIX2_SCALE_SCREENSHOTS")


def q_round(value):
    """Qt's qRound for the positive values here: halves go up."""
    return int(math.floor(value + 0.5))


def outline_extent(length, ratio):
    """Pixels across an upright outline of `length` logical pixels drawn at
    `ratio`: 2 * (half the device length, remainder dropped) + 1."""
    return 2 * (q_round(length * ratio) // 2) + 1


def window_extent(device, ratio):
    """The device pixels of the smallest logical window that holds `device`."""
    logical = 1
    while q_round(logical * ratio) < device:
        logical += 1
    return q_round(logical * ratio)


class ScaleCase(unittest.TestCase):
    """Starting the program on a scaled display, and what a scaled eye shows."""

    def start(self, s, resources):
        s.set_root_colour("#%02x%02x%02x" % ROOT)
        if resources:
            rdb = s.tmp / "Xresources"
            rdb.write_text(resources)
            s._x(["xrdb", "-merge", str(rdb)])
        s.start()
        left = s.wait_window("LeftEye")
        right = s.wait_window("RightEye")
        return left, right

    def wait_docked(self, s, left, right, size):
        seen = []

        def docked():
            lg, rg = s.window_geometry(left), s.window_geometry(right)
            seen[:] = [lg, rg]
            return (rg[:2] == (lg[0] + lg[2], lg[1]) and lg[2:] == size and rg[2:] == size
                    and (lg, rg))
        try:
            return wait_until(docked, 10, "the docked pair at %s device pixels" % (size,))
        except AssertionError as e:
            raise AssertionError("%s; last seen left %s, right %s" % (e, *seen)) from None

    def check_shape(self, image, frame, ends=True):
        """The eye fills its outline: every pixel shown is the eye's own (no
        window background inside the shape), and its rim shows on all four
        sides (nothing cut off at the window's edge; `ends` False looks at the left
        and right sides only, the unscaled outline's top and bottom rows lying
        beside its rim)."""
        w, h = frame
        strange = {image.pixel(x, y) for y in range(image.height) for x in range(image.width)}
        strange -= EYE_COLOURS | {ROOT}
        self.assertFalse(strange, "colours inside the shape that the eye does not draw")
        middle_row = [x for x in range(image.width) if image.pixel(x, h // 2) != ROOT]
        middle_column = [y for y in range(image.height) if image.pixel(w // 2, y) != ROOT]
        # A failed check, not an error: a caller waiting for the eye drawn looks again.
        self.assertTrue(middle_row and middle_column, "nothing of the eye shown")
        # The outline's arithmetic may bring a side one pixel in, never out.
        self.assertLessEqual(middle_row[0], 1, "the eye's left end on its middle row")
        self.assertEqual(middle_row[-1], w - 2, "the eye's right end on its middle row")
        self.assertLessEqual(middle_column[0], 1, "the eye's top on its middle column")
        self.assertEqual(middle_column[-1], h - 2, "the eye's bottom on its middle column")
        sides = [(middle_row[0], h // 2), (middle_row[-1], h // 2)]
        if ends:
            sides += [(w // 2, middle_column[0]), (w // 2, middle_column[-1])]
        for x, y in sides:
            self.assertEqual(image.pixel(x, y), BLACK, "no rim at the shape's edge (%d, %d)"
                             % (x, y))

    def mixed_blocks(self, image):
        """For each of the four 2x2 alignments, whether some block wholly inside
        the eye holds two colours: a picture doubled from 1x has none at one of them."""
        found = []
        for ox, oy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            mixed = False
            for y in range(oy, image.height - 1, 2):
                for x in range(ox, image.width - 1, 2):
                    block = {image.pixel(x + i, y + j) for i in (0, 1) for j in (0, 1)}
                    if ROOT not in block and len(block) > 1:
                        mixed = True
                        break
                if mixed:
                    break
            found.append(mixed)
        return found

    def check_pupil(self, s, geometry, frame, pointer):
        x, y = geometry[:2]
        w, h = frame
        box, _ = pupil_box(frame, 100, 100, (x + w // 2, y + h // 2), pointer)
        expected = ((box[0] + box[2] - 1) / 2, (box[1] + box[3] - 1) / 2)
        seen = {}

        def placed():
            red = s.grab(x, y, w, h).points(RED)
            if not red:
                return False
            xs, ys = [p[0] for p in red], [p[1] for p in red]
            centre = ((min(xs) + max(xs)) / 2 + x, (min(ys) + max(ys)) / 2 + y)
            seen["centre"] = centre
            return abs(centre[0] - expected[0] - x) <= 1 and abs(centre[1] - expected[1] - y) <= 1
        try:
            wait_until(placed, 5, "the pupil to look at %s" % (pointer,))
        except AssertionError:
            self.fail("pupil centre %s, expected %s (pointer %s)" % (
                seen.get("centre"), (expected[0] + x, expected[1] + y), pointer))



class ScaleTest(ScaleCase):

    def test_eyes_are_drawn_in_device_pixels(self):
        for name, env, resources, ratio in SCALES:
            with self.subTest(name):
                with Session(settings=SETTINGS, start_program=False, extra_env=env) as s:
                    left, right = self.start(s, resources)
                    frame = (outline_extent(40, ratio), outline_extent(60, ratio))
                    size = (window_extent(frame[0], ratio), window_extent(frame[1], ratio))
                    lg, rg = self.wait_docked(s, left, right, size)
                    # Looking far down-left: the pupils keep off the rims' middles.
                    corner = (0, SCREEN[1] - 1)
                    s.move_pointer(*corner)
                    for geometry in (lg, rg):
                        self.check_pupil(s, geometry, frame, corner)
                    if SCREENSHOTS:
                        s.screenshot(os.path.join(SCREENSHOTS, "eyes-%s.png" % ratio))
                    for geometry in (lg, rg):
                        self.check_shape(s.grab(*geometry), frame)
                        if ratio == 2.0:
                            self.assertEqual(self.mixed_blocks(s.grab(*geometry)),
                                             [True] * 4, "2x2 blocks of mixed colours")
                    # Covered and uncovered, the eyes are drawn again from what the
                    # toolkit kept of them, in device pixels too.
                    shown = [s.grab(*g) for g in (lg, rg)]
                    with xwire.Connection(s.display) as conn:
                        cover = conn.show_cover(lg[0] - 5, lg[1] - 5, lg[2] + rg[2] + 10,
                                                lg[3] + 10, 0x0000FF)
                        wait_until(lambda: not s.grab(*lg).points(RED), 5, "the cover")
                        conn.destroy_window(cover)
                    try:
                        wait_until(lambda: [s.grab(*g) for g in (lg, rg)] == shown, 5,
                                   "the eyes to show again as they were")
                    except AssertionError:
                        now = [s.grab(*g) for g in (lg, rg)]
                        self.fail("after the cover: %s" % [
                            [(x, y, a.pixel(x, y), b.pixel(x, y)) for y in range(a.height)
                             for x in range(a.width) if a.pixel(x, y) != b.pixel(x, y)][:8]
                            for a, b in zip(shown, now)])
                    centre = (lg[0] + frame[0] // 2, lg[1] + frame[1] // 2)
                    # Left, right, above and below the eye, then right by it.
                    for pointer in ((0, centre[1]), (SCREEN[0] - 1, centre[1]), (centre[0], 0),
                                    (centre[0], SCREEN[1] - 1), (centre[0] + 3, centre[1] + 2)):
                        s.move_pointer(*pointer)
                        for geometry in (lg, rg):
                            self.check_pupil(s, geometry, frame, pointer)

    def test_docked_pair_touches_when_dragged(self):
        # At 1.5 the left eye's device place can lie between two logical
        # pixels: the right eye must still touch it.
        with Session(settings=SETTINGS, start_program=False, window_manager=True,
                     extra_env={"QT_SCALE_FACTOR": "1.5"}) as s:
            left, right = self.start(s, None)
            frame = (outline_extent(40, 1.5), outline_extent(60, 1.5))
            size = (window_extent(frame[0], 1.5), window_extent(frame[1], 1.5))
            lg, _ = self.wait_docked(s, left, right, size)
            x, y = lg[:2]
            for step in (1, 2, 3):
                s.move_pointer(x + size[0] // 2, y + size[1] // 2)
                s.mouse_down()
                for _ in range(10):
                    s.mousemove_relative(step, step)
                s.mouse_up()
                lg, _ = self.wait_docked(s, left, right, size)
                self.assertNotEqual(lg[:2], (x, y), "the left eye was not dragged")
                x, y = lg[:2]

    def assert_inside_the_screen(self, s, window, what):
        x, y, w, h = s.window_geometry(s.toplevel(window))
        self.assertTrue(0 <= x and x + w <= SCREEN[0] and 0 <= y and y + h <= SCREEN[1],
                        "%s at %s, frame and all, is not inside the screen" % (what, (x, y, w, h)))

    def test_windows_open_inside_the_screen_at_scales_2_and_3(self):
        # The panel stored partly below the screen's bottom; the help, opened from
        # the panel's menu bar, larger than the screen at its designed size.
        settings = {"MainForm": dict(SETTINGS["MainForm"], vis=1, left=500, top=900)}
        with Session(settings=settings, start_program=False, window_manager=True) as s:
            self.start(s, "Xft.dpi: 192\n")
            panel = s.wait_window(PANEL_TITLE)
            s.key("alt+h", window=panel)
            help_window = s.wait_window(HELP_TITLE)
            for window, what in ((panel, "the panel"), (help_window, "the help")):
                self.assert_inside_the_screen(s, window, what)
            if SCREENSHOTS:
                s.screenshot(os.path.join(SCREENSHOTS, "help-2.png"))
            self.assertEqual(s.terminate(), 0)
            # At 3 the screen is 426 x 341 logical pixels: the font viewer (463 x 251)
            # and the all-fonts sheet (458 x 366) are larger, and are made to fit.
            s.write_settings(SETTINGS)
            s.extra_env = {"QT_SCALE_FACTOR": "3"}
            self.start(s, "Xft.dpi: 96\n")
            viewer = open_all_fonts_sheet(s)
            sheet = s.wait_window(SHEET_TITLE, timeout=60)
            for window, what in ((viewer, "the font viewer"), (sheet, "the all-fonts sheet")):
                self.assert_inside_the_screen(s, window, what)
            if SCREENSHOTS:
                s.screenshot(os.path.join(SCREENSHOTS, "sheet-3.png"))
            self.assertEqual(s.terminate(), 0)


class TwoMonitorSession(Session):
    """Two monitors side by side on one X screen, each SCREEN in size: LEFT
    at the origin and RIGHT beside it."""

    screen_size = (2 * SCREEN[0], SCREEN[1])

    def _start_xvfb(self):
        super()._start_xvfb()
        width, height = SCREEN
        # The output's own monitor becomes LEFT, so that only the two remain.
        self._x(["xrandr", "--setmonitor", "LEFT", "%d/338x%d/270+0+0" % (width, height),
                 "screen"])
        self._x(["xrandr", "--setmonitor", "RIGHT",
                 "%d/338x%d/270+%d+0" % (width, height, width), "none"])


class MixedScaleTest(ScaleCase):

    def test_eye_dragged_onto_a_scaled_monitor_is_drawn_at_its_scale(self):
        with TwoMonitorSession(settings=SETTINGS, start_program=False,
                               extra_env={"QT_SCREEN_SCALE_FACTORS": "LEFT=1;RIGHT=2"}) as s:
            left, right = self.start(s, None)
            lg, _ = self.wait_docked(s, left, right, (41, 61))
            s.move_pointer(lg[0] + 20, lg[1] + 30)
            s.mouse_down()
            for _ in range(28):
                s.mousemove_relative(50, 0)
            s.mouse_up()
            # At once on the right monitor, in its pixels, with the right eye docked.
            frame = (outline_extent(40, 2), outline_extent(60, 2))
            lg, rg = self.wait_docked(s, left, right, (82, 122))
            self.assertGreaterEqual(lg[0], SCREEN[0], "the left eye is not on the right monitor")
            s.move_pointer(SCREEN[0] + 100, SCREEN[1] - 1)
            for geometry in (lg, rg):
                wait_until(lambda: s.grab(*geometry).points(RED), 5, "the eye's frame")
                self.check_shape(s.grab(*geometry), frame)
                self.assertEqual(self.mixed_blocks(s.grab(*geometry)), [True] * 4,
                                 "2x2 blocks of mixed colours")


if __name__ == "__main__":
    unittest.main()
