"""The pointer source under KWin on Wayland, with a native Wayland window over
most of the screen and pointer motion injected through KWin's fake input.

The program's source is read through pointerprobe, which prints what the
session's source reports; the X11 query alone stays still over the native
window."""

import os
import shutil
import unittest

from harness import wait_until
from wayland_desktops import DEADLINE, SCREEN, KWinDesktop, Lines

PROBE = os.environ.get("PUPIX2_POINTERPROBE", "")
WLPOINTER = os.environ.get("PUPIX2_WLPOINTER", "")
SCRIPT_NAME = "pupix2-pointer-%d" % os.getuid()


@unittest.skipUnless(shutil.which("kwin_wayland") and shutil.which("gdbus") and PROBE
                     and WLPOINTER, "needs kwin_wayland, gdbus and the built test clients")
class KWinPointerTest(unittest.TestCase):

    def setUp(self):
        self.desktop = KWinDesktop(fake_input_for=[WLPOINTER])
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

        self.window = self.desktop.spawn([WLPOINTER, "1200", "720"], self.desktop.env)
        self.window_out = Lines(self.window.stdout)
        self.window_out.wait_for("ready")
        self.inject("abs 640 400")

        self.probe = self.desktop.spawn([PROBE], self.desktop.env)
        self.probe_out = Lines(self.probe.stdout)

    def inject(self, command):
        since = len(self.window_out.snapshot())
        self.window.stdin.write(command + "\n")
        self.window.stdin.flush()
        self.window_out.wait_for("ok", since)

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


if __name__ == "__main__":
    unittest.main()
