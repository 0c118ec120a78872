"""The pointer source under KWin on Wayland, with a native Wayland window over
most of the screen and pointer motion injected through KWin's fake input.

The source is read through pointerprobe, which prints what the session's
source reports, and through the real program's pupils; the X11 query alone
stays still over the native window."""

import os
import shutil
import signal
import unittest

from harness import wait_until
from wayland_desktops import DEADLINE, SCREEN, Eyes, KWinDesktop, Lines

PROBE = os.environ.get("PUPIX2_POINTERPROBE", "")
WLPOINTER = os.environ.get("PUPIX2_WLPOINTER", "")
SCRIPT_NAME = "pupix2-pointer-%d" % os.getuid()


def inject(window, window_out, command):
    """Hands wlpointer a command and waits until KWin has taken it."""
    since = len(window_out.snapshot())
    window.stdin.write(command + "\n")
    window.stdin.flush()
    window_out.wait_for("ok", since)


class KWinTestCase(unittest.TestCase):
    """KWin with a native window of 1200 x 720, the pointer in the middle."""

    def setUp(self):
        self.desktop = KWinDesktop(fake_input_for=[WLPOINTER])
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

        self.window = self.desktop.spawn([WLPOINTER, "1200", "720"], self.desktop.env)
        self.window_out = Lines(self.window.stdout)
        self.window_out.wait_for("ready")
        self.inject("abs 640 400")

    def inject(self, command):
        inject(self.window, self.window_out, command)


@unittest.skipUnless(shutil.which("kwin_wayland") and shutil.which("gdbus") and PROBE
                     and WLPOINTER, "needs kwin_wayland, gdbus and the built test clients")
class KWinPointerTest(KWinTestCase):

    def setUp(self):
        super().setUp()
        # Links planted at the names the program once used in the shared
        # runtime folder: one to a file of the user's, one to a missing name.
        runtime = self.desktop.env["XDG_RUNTIME_DIR"]
        self.precious = os.path.join(self.desktop.folder, "precious")
        self.missing = os.path.join(self.desktop.folder, "missing")
        with open(self.precious, "w") as f:
            f.write("keep")
        self.planted = {os.path.join(runtime, SCRIPT_NAME + ".js"): self.precious,
                        os.path.join(runtime, SCRIPT_NAME + ".lock"): self.missing}
        for link, target in self.planted.items():
            os.symlink(target, link)
        self.probe = self.desktop.spawn([PROBE], self.desktop.env)
        self.probe_out = Lines(self.probe.stdout)

    def assert_planted_links_untouched(self):
        for link, target in self.planted.items():
            self.assertEqual(os.readlink(link), target)
        with open(self.precious) as f:
            self.assertEqual(f.read(), "keep")
        self.assertFalse(os.path.lexists(self.missing))

    def expect_at(self, x, y):
        self.probe_out.wait_for("at %d %d" % (x, y))

    def test_pointer_followed_over_a_native_window_at_the_edges_and_after_a_reset(self):
        # The first place comes without any motion.
        self.expect_at(640, 400)

        # Over the native window, absolute and relative motion alike.
        for x, y in [(300, 250), (900, 600)]:
            self.inject("abs %d %d" % (x, y))
            self.expect_at(x, y)
        for _ in range(4):
            self.inject("rel 5 -3")
        self.expect_at(920, 588)

        # At the screen's edges, where the pointer stops.
        self.inject("abs 0 0")
        self.expect_at(0, 0)
        self.inject("rel 4000 4000")
        self.expect_at(SCREEN[0] - 1, SCREEN[1] - 1)

        # A motion wakes a watcher, so a sleeping tick would redraw.
        wakes = self.probe_out.snapshot().count("wake")
        self.inject("abs 100 700")
        self.expect_at(100, 700)
        wait_until(lambda: self.probe_out.snapshot().count("wake") > wakes, DEADLINE,
                   "a wake-up after motion")

        # Scripting reset behind the program's back: the script comes back.
        self.assertIn("true", self.desktop.scripting("isScriptLoaded", SCRIPT_NAME))
        self.desktop.scripting("unloadScript", SCRIPT_NAME)
        self.inject("abs 700 500")
        self.expect_at(700, 500)
        self.inject("abs 710 510")
        self.expect_at(710, 510)

        # Ending the program takes its script out of KWin.
        self.probe.stdin.close()
        self.probe.wait(timeout=DEADLINE)
        self.assertIn("false", self.desktop.scripting("isScriptLoaded", SCRIPT_NAME))
        self.assert_planted_links_untouched()

    def test_two_copies_each_keep_their_own_script(self):
        def copy():
            process = self.desktop.spawn([PROBE], self.desktop.env)
            return process, Lines(process.stdout)

        def loaded(name):
            return "true" in self.desktop.scripting("isScriptLoaded", name)

        def move_and_expect(x, y, *outs):
            self.inject("abs %d %d" % (x, y))
            for out in outs:
                out.wait_for("at %d %d" % (x, y))

        self.expect_at(640, 400)
        second, second_out = copy()
        second_out.wait_for("at 640 400")
        self.assertTrue(loaded(SCRIPT_NAME) and loaded(SCRIPT_NAME + "-1"))
        move_and_expect(300, 200, self.probe_out, second_out)

        # The first copy ending leaves the second one's script in KWin.
        self.probe.stdin.close()
        self.probe.wait(timeout=DEADLINE)
        self.assertFalse(loaded(SCRIPT_NAME))
        self.assertTrue(loaded(SCRIPT_NAME + "-1"))
        move_and_expect(900, 600, second_out)

        # A third copy takes the free name; KWin numbers its script as the
        # second's, which is still loaded, and it runs all the same.
        third, third_out = copy()
        third_out.wait_for("at 900 600")
        move_and_expect(100, 100, second_out, third_out)

        # Killed, a copy leaves its script behind; the next copy replaces it.
        third.kill()
        third.wait(timeout=DEADLINE)
        self.assertTrue(loaded(SCRIPT_NAME))
        fourth, fourth_out = copy()
        fourth_out.wait_for("at 100 100")
        move_and_expect(700, 300, second_out, fourth_out)

        for process in (second, fourth):
            process.stdin.close()
            process.wait(timeout=DEADLINE)
        self.assertFalse(loaded(SCRIPT_NAME) or loaded(SCRIPT_NAME + "-1"))
        self.assert_planted_links_untouched()


@unittest.skipUnless(shutil.which("kwin_wayland") and PROBE and WLPOINTER,
                     "needs kwin_wayland and the built test clients")
class KWinScaleTest(unittest.TestCase):
    """Places under a scaled output: KWin reports them in its logical measure,
    X11 programs that scale themselves see the screen in device pixels."""

    def test_places_in_the_x11_measure(self):
        # scale, X11 programs scale themselves, logical place, expected X11 place;
        # KWin tells whole logical pixels, so the far corner lands short of the edge.
        rows = [(2, False, (200, 150), (200, 150)),
                (2, True, (200, 150), (400, 300)),
                (1.5, True, (5000, 5000), (1918, 1198))]
        for scale, scales_itself, place, expected in rows:
            with self.subTest(scale=scale, x11_scales_itself=scales_itself, place=place), \
                    KWinDesktop([WLPOINTER], scale, scales_itself) as desktop:
                window = desktop.spawn([WLPOINTER, "400", "300"], desktop.env)
                window_out = Lines(window.stdout)
                window_out.wait_for("ready")
                probe = desktop.spawn([PROBE], desktop.env)
                probe_out = Lines(probe.stdout)
                probe_out.wait_for("wake")          # the feed's first place
                inject(window, window_out, "abs %d %d" % place)
                probe_out.wait_for("at %d %d" % expected)

    @unittest.skipUnless(shutil.which("xdotool") and shutil.which("xwininfo")
                         and os.environ.get("PUPIX2_BIN"), "needs xdotool, xwininfo and pupix2")
    def test_pupils_point_at_the_pointer_when_x11_programs_scale_themselves(self):
        with KWinDesktop([WLPOINTER], 2, True) as desktop:
            window = desktop.spawn([WLPOINTER, "600", "380"], desktop.env)
            window_out = Lines(window.stdout)
            window_out.wait_for("ready")
            eyes = Eyes(desktop)
            # Logical places whose X11 places lie on other sides of the eyes.
            for place in [(200, 150), (20, 350)]:
                inject(window, window_out, "abs %d %d" % place)
                eyes.wait_looking_toward((2 * place[0], 2 * place[1]), "scaled by 2")


@unittest.skipUnless(shutil.which("kwin_wayland") and shutil.which("gdbus")
                     and shutil.which("xdotool") and shutil.which("xwininfo") and WLPOINTER
                     and os.environ.get("PUPIX2_BIN"),
                     "needs kwin_wayland, gdbus, xdotool, xwininfo, pupix2 and wlpointer")
class KWinEyesTest(KWinTestCase):
    """The real program's pupils, wherever the pointer goes."""

    def test_pupils_follow_over_a_native_window_at_the_edges_and_after_a_reset(self):
        eyes = Eyes(self.desktop)
        # Places over the native window, away from the eyes and the panel,
        # each on another side of the eyes than the one before.
        for x, y in [(60, 700), (1200, 60), (100, 60)]:
            self.inject("abs %d %d" % (x, y))
            eyes.wait_looking_toward((x, y), "over the native window")
        for _ in range(4):
            self.inject("rel 275 160")
        eyes.wait_looking_toward((1200, 700), "moved by relative steps")

        # At the screen's edges, where the pointer stops.
        self.inject("abs 0 0")
        eyes.wait_looking_toward((0, 0), "top left corner")
        self.inject("rel 4000 4000")
        eyes.wait_looking_toward((SCREEN[0] - 1, SCREEN[1] - 1), "bottom right corner")

        # Scripting reset behind the program's back: the script comes back.
        self.assertIn("true", self.desktop.scripting("isScriptLoaded", SCRIPT_NAME))
        self.desktop.scripting("unloadScript", SCRIPT_NAME)
        self.inject("abs 60 60")
        eyes.wait_looking_toward((60, 60), "after the script was unloaded")

        # Ending the program takes its script out of KWin.
        eyes.program.send_signal(signal.SIGTERM)
        eyes.program.wait(timeout=DEADLINE)
        self.assertIn("false", self.desktop.scripting("isScriptLoaded", SCRIPT_NAME))


if __name__ == "__main__":
    unittest.main()
