"""The eye windows on a real X server: their size and shape, where the pupil
looks, the docked pair, a blink frame by frame, and dragging an eye."""

import math
import os
import threading
import time
import unittest

import xwire
from harness import PANEL_TITLE, SCREEN, Session, wait_until

ROOT_COLOUR = (0, 255, 0)
RED = 255                     # stored colours are 0x00BBGGRR
BLUE = 0xFF0000
WHITE = 0xFFFFFF

# The control panel's client area lies below its menu bar; the blink-test
# button sits at (124, 65) in it, 80 x 20 pixels.
PANEL_CLIENT_HEIGHT = 247
BLINK_TEST_BUTTON_CENTRE = (124 + 40, 65 + 10)

# Depth of the lid over one blink, in bands of a tenth of the eye's height.
LID_BANDS = [1, 3, 5, 7, 9, 11, 9, 7, 5, 3, 1]

# Eye width 40 and height 30, as on a first run, give a 41 x 31 outline.
FIRST_RUN_SIZE = (41, 31)

# Shows composed frames on eye windows and compares them with the screen.
SCREEN_CHECK = os.environ.get("PUPIX2_EYEWINDOWSCREEN", "")

# Pointer places far apart, so that the pupils look elsewhere after each warp.
POINTER_SIDES = [(0, 1000), (1279, 0)]


def rgb(bgr):
    return bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF


def bounding_box(points):
    """(left, top, right, bottom), inclusive, or None."""
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def pupil_box(size, kurome_size, ratio, eye_centre, pointer):
    """The pupil's box (x1, y1, x2, y2) on a bitmap of the given size, and
    the values from real division and trigonometry that were truncated on
    the way.

    Python floats are doubles while the program carries extended precision;
    the two truncate alike unless such a value lies within rounding of a
    whole number, which the caller checks.  Square roots of whole numbers
    need no check: they are exact or far from any whole number."""
    w, h = size
    cx, cy = w // 2 + 1, h // 2 + 1
    ry_real = cx / 2 * kurome_size / 100
    ry = int(ry_real)
    rx = ry * ratio // 100
    dx, dy = pointer[0] - eye_centre[0], pointer[1] - eye_centre[1]
    dist = int(math.sqrt(dx * dx + dy * dy))
    if dy == 0:
        dy = 1
    phi = math.atan(dx / dy)
    if dy < 0:
        phi += math.pi
    px_real = math.sin(phi) * (cx - rx) + cx
    py_real = math.cos(phi) * (cy - ry) + cy
    px, py = int(px_real), int(py_real)
    d = int(math.sqrt((px - cx) ** 2 + (py - cy) ** 2))
    truncated = [ry_real, px_real, py_real]
    if d > dist:
        px_real = math.sin(phi) * dist + cx
        py_real = math.cos(phi) * dist + cy
        px, py = int(px_real), int(py_real)
        truncated += [px_real, py_real]
    return (px - rx, py - ry, px + rx, py + ry), truncated


def near_whole_number(value):
    return abs(value - round(value)) < 1e-6


class EyesTest(unittest.TestCase):

    # -- helpers ----------------------------------------------------------------

    def wait_eyes(self, s):
        return s.wait_window("LeftEye"), s.wait_window("RightEye")

    def wait_docked(self, s, left, right, sizes=None, timeout=5):
        """Waits until the right eye sits against the left one's right side,
        the two having the given sizes if any, and returns both geometries."""
        seen = []

        def docked():
            lg, rg = s.window_geometry(left), s.window_geometry(right)
            seen[:] = [lg, rg]
            if rg[:2] != (lg[0] + lg[2], lg[1]):
                return None
            if sizes is not None and (lg[2:], rg[2:]) != sizes:
                return None
            return lg, rg
        try:
            return wait_until(docked, timeout, "the right eye to dock against the left one")
        except AssertionError as e:
            raise AssertionError("%s; last seen left %s, right %s" % (e, *seen)) from None

    def wait_place(self, s, window, place, timeout=5):
        seen = []

        def there():
            seen[:] = [s.window_geometry(window)]
            return seen[0][:2] == place
        try:
            wait_until(there, timeout, "window 0x%x at %s" % (window, place))
        except AssertionError as e:
            raise AssertionError("%s; last seen %s" % (e, seen)) from None

    @staticmethod
    def outline_centre(x, y):
        """Screen place of the centre of a first-run eye whose window is at
        (x, y).  Taken from the outline, not the window's size: the drags
        below test moving, and a window that has a size other than its
        outline's is the size and shape test's finding."""
        return x + FIRST_RUN_SIZE[0] // 2, y + FIRST_RUN_SIZE[1] // 2

    def grab_window(self, s, window):
        x, y, w, h = s.window_geometry(window)
        return s.grab(x, y, w, h)

    def let_ticks_pass(self, s, window, count=3):
        """Returns once `count` frame ticks have run: a warp of the pointer
        shows on the eye's pupil only at the next tick."""
        shown = [self.grab_window(s, window)]

        def changed():
            now = self.grab_window(s, window)
            if now == shown[-1]:
                return False
            shown.append(now)
            return True
        for i in range(count):
            s.move_pointer(*POINTER_SIDES[i % 2])
            try:
                wait_until(changed, 5, "the pupil to follow the pointer")
            except AssertionError as e:
                raise AssertionError("%s (warp %d to %s; pointer at %s; window at %s)" % (
                    e, i, POINTER_SIDES[i % 2], s.pointer(), s.window_geometry(window))) \
                    from None

    def drag(self, s, window, start, offset, target=None, steps=10):
        """Presses the left button at start, moves by offset in steps with real
        motion events, and releases.

        With a target place, the button is released only once the window (or
        its frame) has been there: a window manager takes over the move some
        time after the press, so until the move has caught up the pointer
        wiggles, a pixel away and back, so that it ends where it was."""
        top = s.toplevel(window)
        since = s.recorder.count()
        s.move_pointer(*start)
        s.mouse_down()
        try:
            for _ in range(steps):
                s.mousemove_relative(offset[0] // steps, offset[1] // steps)
            if target is None:
                return

            def caught_up():
                if target in self.places_taken(s, top, since):
                    return True
                s.mousemove_relative(1, 0)
                s.mousemove_relative(-1, 0)
                return False
            wait_until(caught_up, 5, "window 0x%x to follow the pointer to %s" % (window, target))
        finally:
            s.mouse_up()

    @staticmethod
    def places_taken(s, toplevel, since):
        """Screen places that a child of the root (see Session.toplevel) was
        configured to since the recorder's event number `since`."""
        return [(e.x, e.y) for e in s.recorder.events()[since:]
                if e.window == toplevel and e.kind == "configure"]

    # -- size and shape ---------------------------------------------------------

    def test_windows_take_the_outline_size_and_shape(self):
        # window manager; stored MainForm values; expected left and right
        # window sizes; points (x, y, inside) of the left and the right window
        # to probe besides two corners (outside) and the centre (inside).
        cases = [
            ("first run", False, None, FIRST_RUN_SIZE, FIRST_RUN_SIZE, [], []),
            # The window manager reports each size step of the start-up back
            # to the program; the last size must hold.
            ("first run under openbox", True, None, FIRST_RUN_SIZE, FIRST_RUN_SIZE, [], []),
            ("40x60 upright", False, {"width": 40, "pupixh": 60}, (41, 61), (41, 61), [], []),
            ("odd setting is the size", False, {"width": 41, "pupixh": 61}, (41, 61), (41, 61),
             [], []),
            # +45 turns the eye counter-clockwise on the screen: its long axis
            # then runs from the top left to the bottom right.
            ("turned +45 and -45", False,
             {"width": 40, "pupixh": 60, "Lkakudo": 45, "Rkakudo": -45}, (51, 51), (51, 51),
             [(8, 8, True), (42, 42, True), (42, 8, False), (8, 42, False)],
             [(42, 8, True), (8, 42, True), (8, 8, False), (42, 42, False)]),
            ("left turned 20", False, {"width": 40, "pupixh": 60, "Lkakudo": 20}, (43, 57),
             (41, 61), [], []),
        ]
        for name, wm, mainform, left_size, right_size, left_probes, right_probes in cases:
            with self.subTest(name):
                settings = {"MainForm": mainform} if mainform else None
                with Session(settings=settings, window_manager=wm, start_program=False) as s:
                    s.set_root_colour("#%02x%02x%02x" % ROOT_COLOUR)
                    s.start()
                    left, right = self.wait_eyes(s)
                    lg, rg = self.wait_docked(s, left, right, (left_size, right_size))
                    for window, geometry, probes in ((left, lg, left_probes),
                                                     (right, rg, right_probes)):
                        x, y, w, h = geometry
                        probes = [(0, 0, False), (w - 1, h - 1, False), (w // 2, h // 2, True)] \
                            + probes

                        def shown():
                            image = s.grab(x, y, w, h)
                            return all((image.pixel(px, py) != ROOT_COLOUR) == inside
                                       for px, py, inside in probes) and image
                        try:
                            wait_until(shown, 5, "the eye's shape on the screen")
                        except AssertionError:
                            image = s.grab(x, y, w, h)
                            self.fail("window 0x%x: shape probes (x, y, inside, seen) %s" % (
                                window, [(px, py, inside, image.pixel(px, py))
                                         for px, py, inside in probes]))

    # -- pupil ------------------------------------------------------------------

    def test_pupil_looks_toward_the_pointer(self):
        # Pointer places relative to the left eye's centre E.  The near ones
        # put the pupil right under the pointer; the far ones move it along its
        # travel ellipse.  None lies within rounding of a whole number (checked
        # below), so double arithmetic here agrees with the program's.
        offsets = [(0, 0), (5, 3), (-9, -8), (4, -13),
                   (310, -170), (-180, 170), (1000, 0), (-150, -190), (13, 700), (0, -200)]
        # kuromeSize, hiritu
        pupils = [(100, 100), (80, 150)]
        red = rgb(RED)
        for kurome_size, ratio in pupils:
            settings = {"MainForm": {"kurome": RED, "shirome": WHITE, "pea": 1, "width": 100,
                                     "pupixh": 120, "kuromeSize": kurome_size,
                                     "hiritu": ratio}}
            with Session(settings=settings) as s:
                left, right = self.wait_eyes(s)
                geometries = self.wait_docked(s, left, right)
                lx, ly, w, h = geometries[0]
                left_centre = (lx + w // 2, ly + h // 2)
                for offset in offsets:
                    pointer = (left_centre[0] + offset[0], left_centre[1] + offset[1])
                    self.assertTrue(0 <= pointer[0] < SCREEN[0] and 0 <= pointer[1] < SCREEN[1],
                                    "pointer place %s off the screen" % (pointer,))
                    s.move_pointer(*pointer)
                    for eye, (x, y, _, _) in zip(("left", "right"), geometries):
                        with self.subTest(kuromeSize=kurome_size, hiritu=ratio, offset=offset,
                                          eye=eye):
                            self.check_pupil(s, (x, y, w, h), kurome_size, ratio, pointer, red)

    def check_pupil(self, s, geometry, kurome_size, ratio, pointer, red):
        x, y, w, h = geometry
        box, truncated = pupil_box((w, h), kurome_size, ratio, (x + w // 2, y + h // 2), pointer)
        # Straight above or below the centre the angle is 0 or pi and the sums
        # are whole numbers plus at most a tiny positive sine: no check.
        if pointer[0] - (x + w // 2) != 0:
            self.assertFalse([v for v in truncated if near_whole_number(v)],
                             "pointer place too near a whole-number boundary")
        x1, y1, x2, y2 = box
        px, py = (x1 + x2) // 2, (y1 + y2) // 2
        # The ellipse's outermost pixel on each side; the window's shape cuts
        # off sides that come near the eye's outline, so only the others count.
        a, b = w // 2 - 3, h // 2 - 3

        def well_inside(ex, ey):
            return ((ex - w // 2) / a) ** 2 + ((ey - h // 2) / b) ** 2 < 1
        sides = {"left": (x1, py), "top": (px, y1), "right": (x2 - 1, py), "bottom": (px, y2 - 1)}
        shown = {side for side, point in sides.items() if well_inside(*point)}
        self.assertTrue(shown & {"left", "right"} and shown & {"top", "bottom"},
                        "pupil %s shows too little of itself to place it" % (box,))
        # The fill covers the box less its one-pixel black rim.
        fill = (x1 + 1, y1 + 1, x2 - 2, y2 - 2)
        index = {"left": 0, "top": 1, "right": 2, "bottom": 3}
        expected = {side: fill[index[side]] for side in shown}
        seen = {}

        def placed():
            image = s.grab(x, y, w, h)
            found = bounding_box(image.points(red))
            seen["box"] = found
            if found is None or {side: found[index[side]] for side in shown} != expected:
                return None
            return image
        try:
            image = wait_until(placed, 5, "the pupil's fill at %s" % (expected,))
        except AssertionError:
            self.fail("pupil fill %s, expected %s on sides %s (box %s, pointer %s)"
                      % (seen.get("box"), fill, sorted(shown), box, pointer))
        for side, (ex, ey) in sides.items():
            if side in shown:
                self.assertEqual(image.pixel(ex, ey), (0, 0, 0), "no black rim at the %s" % side)

    # -- pairing ----------------------------------------------------------------

    def test_right_eye_dragged_away_returns_only_when_paired(self):
        # window manager, pairing stored
        cases = [(True, 1), (True, 0), (False, 1)]
        offset = (100, 200)
        for wm, pea in cases:
            with self.subTest(window_manager=wm, pea=pea):
                with Session(settings={"MainForm": {"pea": pea}}, window_manager=wm) as s:
                    left, right = self.wait_eyes(s)
                    s.wait_window(PANEL_TITLE)
                    if pea:
                        self.wait_docked(s, left, right)
                    left_geometry = s.window_geometry(left)
                    x, y = s.window_geometry(right)[:2]
                    dropped = (x + offset[0], y + offset[1])
                    self.drag(s, right, self.outline_centre(x, y), offset, dropped)
                    if pea:
                        self.wait_docked(s, left, right, timeout=2)
                    else:
                        self.wait_place(s, right, dropped)
                        self.let_ticks_pass(s, left)
                        self.assertEqual(s.window_geometry(right)[:2], dropped)
                    self.assertEqual(s.window_geometry(left), left_geometry)

    def test_pair_docks_when_the_window_manager_starts_beside_the_program(self):
        # At login the window manager and the program start together: a move the
        # program asks for just before the window manager takes the windows over
        # can be lost, and the pair must dock all the same.
        for attempt in range(6):
            with self.subTest(attempt=attempt):
                with Session(window_manager="beside the program") as s:
                    left, right = self.wait_eyes(s)
                    self.wait_docked(s, left, right)

    # -- blink ------------------------------------------------------------------

    def test_blink_test_button_runs_one_blink_of_eleven_frames(self):
        lid = rgb(BLUE)
        settings = {"MainForm": {"mabataki": 1, "mabuta": BLUE, "pea": 1}}
        with Session(settings=settings) as s:
            left, right = self.wait_eyes(s)
            panel = s.wait_window(PANEL_TITLE)
            geometries = self.wait_docked(s, left, right)
            px, py, _, ph = s.window_geometry(panel)
            button = (px + BLINK_TEST_BUTTON_CENTRE[0],
                      py + ph - PANEL_CLIENT_HEIGHT + BLINK_TEST_BUTTON_CENTRE[1])
            # The pointer rests on the button from here on, so the pupils keep still
            # and every change of image during the blink is a frame of the lid.
            s.move_pointer(*button)

            frames = {"left": [], "right": []}
            clicker = threading.Thread(target=s.click)
            with xwire.Connection(s.display) as conn:
                clicker.start()
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline:
                    for eye, (x, y, w, h) in zip(("left", "right"), geometries):
                        image = conn.get_image(x, y, w, h)
                        if not frames[eye] or image != frames[eye][-1]:
                            frames[eye].append(image)
                    if all(self.lid_depths(images, lid)[1] for images in frames.values()):
                        break
            clicker.join()

            h = geometries[0][3]
            band = int(h / 10 + 0.5)
            # The lid's fill ends one row above its rim.
            expected = [min(band * n, h) - 2 for n in LID_BANDS]
            for eye in frames:
                with self.subTest(eye=eye):
                    depths, ended = self.lid_depths(frames[eye], lid)
                    self.assertTrue(ended, "no complete blink seen; lid depths %s" % depths)
                    self.assertEqual(depths, expected)

    @staticmethod
    def lid_depths(images, lid):
        """The lowest lid-coloured row of each image from the first one that
        shows the lid to the last before the eye is open again, and whether
        the open eye has come back."""
        depths = []
        for image in images:
            found = bounding_box(image.points(lid))
            if found is None:
                if depths:
                    return depths, True
                continue
            depths.append(found[3])
        return depths, False

    # -- what reaches the screen -------------------------------------------------

    @unittest.skipUnless(SCREEN_CHECK, "needs the built eye window screen check")
    def test_window_shows_the_composed_frame(self):
        # The default eye, a thick rotated coloured pair and lid frames, each shown
        # through a repaint, then straight onto the window, then after an exposure.
        with Session(start_program=False) as s:
            code, output = s.run_check(SCREEN_CHECK)
            self.assertEqual(code, 0, output)

    # -- drag -------------------------------------------------------------------

    def test_drag_moves_the_eye_and_its_place_is_saved(self):
        # window manager, window dragged, pairing stored
        cases = [(False, "LeftEye", 1), (True, "LeftEye", 1),
                 (False, "RightEye", 0), (True, "RightEye", 0)]
        offset = (100, 200)
        for wm, title, pea in cases:
            with self.subTest(window_manager=wm, window=title, pea=pea):
                with Session(settings={"MainForm": {"pea": pea}}, window_manager=wm) as s:
                    windows = dict(zip(("LeftEye", "RightEye"), self.wait_eyes(s)))
                    s.wait_window(PANEL_TITLE)
                    if pea:
                        self.wait_docked(s, windows["LeftEye"], windows["RightEye"])
                    x, y = s.window_geometry(windows[title])[:2]
                    moved = (x + offset[0], y + offset[1])
                    self.drag(s, windows[title], self.outline_centre(x, y), offset, moved)
                    self.wait_place(s, windows[title], moved)
                    if pea:
                        # The right eye follows the left one at the next tick.
                        left_geometry, right_geometry = self.wait_docked(
                            s, windows["LeftEye"], windows["RightEye"])
                    else:
                        left_geometry = s.window_geometry(windows["LeftEye"])
                        right_geometry = s.window_geometry(windows["RightEye"])

                    self.assertEqual(s.terminate(), 0)
                    saved = s.read_settings()
                    lx, ly, lw, lh = left_geometry
                    self.assertEqual({k.casefold(): v for k, v in saved["LeftEye"].items()},
                                     {"left": str(lx), "top": str(ly),
                                      "width": str(lw), "height": str(lh)})
                    self.assertEqual({k.casefold(): v for k, v in saved["RightEye"].items()},
                                     {"left": str(right_geometry[0]),
                                      "top": str(right_geometry[1])})
                    self.assertEqual((left_geometry if title == "LeftEye"
                                      else right_geometry)[:2], moved)

    def test_press_outside_the_shape_does_not_reach_the_eye(self):
        # The window's corner pixel lies outside the eye: a drag from there
        # goes to what lies below.  A second drag from inside proves the first
        # was handled (X delivers input in order) and moves the eye by its own
        # offset only.
        first, second = (60, 90), (100, 200)
        for wm in (False, True):
            with self.subTest(window_manager=wm):
                with Session(window_manager=wm) as s:
                    left, _ = self.wait_eyes(s)
                    s.wait_window(PANEL_TITLE)
                    x, y = s.window_geometry(left)[:2]
                    self.drag(s, left, (x, y), first)
                    self.drag(s, left, self.outline_centre(x, y), second,
                              (x + second[0], y + second[1]))
                    self.wait_place(s, left, (x + second[0], y + second[1]))


if __name__ == "__main__":
    unittest.main()
