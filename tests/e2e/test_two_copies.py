"""Two copies of the real program on one settings file: each changes another
value through its own control panel, both end at about the same time, and the
file keeps both changes, whichever saves last."""

import signal
import subprocess
import time
import unittest

from harness import PANEL_TITLE, Session, wait_until

ROUNDS = 20
# Client-area points of the right arrows of 「横」 (eye width) and 「縦」 (eye height), and of
# the box that links the width to the height (checked once the panel is shown).
CLIENT_SIZE = (228, 247)
WIDTH_STEP = (184, 12)
HEIGHT_STEP = (184, 32)
LINK_BOX = (216, 21)
STORED = {"MainForm": {"width": "40", "pupixh": "30", "left": "300", "top": "120"}}
ENDINGS = ("SIGTERM together", "closed one after the other", "closed and SIGTERM together")


class Copy:
    """One running copy of the program in the session, with its own windows."""

    def __init__(self, s):
        self.s = s
        log = open(s.log_path, "ab")
        self.proc = subprocess.Popen([str(s.binary)], env=s.program_env(),
                                     cwd=str(s.tmp / "home"), stdin=subprocess.DEVNULL,
                                     stdout=log, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        log.close()
        self.panel = self.window(PANEL_TITLE)
        self.eye = self.window("LeftEye")

    def window(self, title):
        def found():
            if self.proc.poll() is not None:
                raise AssertionError("a copy ended with %s" % self.proc.returncode)
            out = self.s._x(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                             str(self.proc.pid), "--name", "^%s$" % title], check=False)
            ids = [int(w) for w in out.split()]
            return ids[0] if ids else None
        return wait_until(found, 30, "a copy's window %r" % title)

    def click(self, point, times=1):
        x, y, w, h = self.s.window_geometry(self.panel)
        self.s.move_pointer(x + w - CLIENT_SIZE[0] + point[0], y + h - CLIENT_SIZE[1] + point[1])
        self.s.click(repeat=times)

    def step(self, point, times):
        """Clicks an arrow of the panel, then waits until the eye's size shows every step."""
        before = self.s.window_geometry(self.eye)[2:]
        self.click(point, times)
        wait_until(lambda: self.changed(before, times), 10, "the eye to take the new size")

    def changed(self, before, times):
        after = self.s.window_geometry(self.eye)[2:]
        return sum(abs(a - b) for a, b in zip(after, before)) >= times

    def close(self):
        self.s.key("alt+F4", window=self.panel)

    def wait_exit(self):
        return self.proc.wait(20)


class TwoCopiesTest(unittest.TestCase):

    def test_each_copy_keeps_the_other_copys_change(self):
        with Session(start_program=False, window_manager=True) as s:
            for round_ in range(ROUNDS):
                ending = ENDINGS[round_ % len(ENDINGS)]
                with self.subTest(round=round_, ending=ending):
                    self.run_round(s, ending)

    def run_round(self, s, ending):
        s.write_settings(STORED)
        copies = []
        try:
            a = Copy(s)
            copies.append(a)
            b = Copy(s)
            copies.append(b)
            # B's panel stands beside A's, so that each is clicked on its own.
            s._x(["xdotool", "windowmove", str(b.panel), "600", "120"])
            wait_until(lambda: s.window_geometry(b.panel)[0] >= 560, 10, "B's panel to move")
            # A changes the height alone, B the width alone (the two unlinked first).
            a.step(HEIGHT_STEP, 2)
            b.click(LINK_BOX)
            b.step(WIDTH_STEP, 2)
            if ending == "SIGTERM together":
                a.proc.send_signal(signal.SIGTERM)
                b.proc.send_signal(signal.SIGTERM)
            elif ending == "closed one after the other":
                a.close()
                b.close()
            else:
                a.close()
                b.proc.send_signal(signal.SIGTERM)
            self.assertEqual((a.wait_exit(), b.wait_exit()), (0, 0), s.log_text())
        finally:
            for copy in copies:
                if copy.proc.poll() is None:
                    copy.proc.kill()
                    copy.proc.wait()
        saved = s.read_settings()["MainForm"]
        self.assertEqual((saved.get("width"), saved.get("pupixh")), ("42", "32"))


if __name__ == "__main__":
    unittest.main()
