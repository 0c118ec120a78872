"""How the real program ends when its settings cannot be saved, and when it is
told to end early: it always ends, never waits on a person for a signal, says
why, and leaves the old settings file as it was."""

import fcntl
import os
import platform
import signal
import subprocess
import time
import unittest

from harness import PANEL_TITLE, Raw, Session, wait_until

# The longest a program may take to end once asked, lock patience included.
END_WITHIN = 2.0
# The control panel's client area, below its menu bar, and the right arrow of 「横」 in it.
PANEL_CLIENT = (228, 247)
WIDTH_STEP = (184, 12)
OLD_SETTINGS = {"MainForm": {"top": "200", "left": "300", "hiritu": "120"},
                "LeftEye": {"top": "150", "left": "170", "width": "41", "height": "31"}}


def log_lines(s, prefix="Pupix2: "):
    return [line for line in s.log_text().splitlines() if line.startswith(prefix)]


def catches_sigterm(pid):
    """True once the process has its SIGTERM handler in place (SigCgt bit 15)."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return bool(int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)))
    except FileNotFoundError:
        pass
    return False


def held_in_a_call(pid):
    """True while the program's main thread waits inside a library call rather than in its
    event loop, which polls several descriptors at once: in a poll of one descriptor (the X
    connection awaiting a reply) or on a futex (another thread of that connection reading)."""
    with open("/proc/%d/syscall" % pid) as syscall:
        fields = syscall.read().split()
    # x86-64 numbers: poll 7 (descriptors counted in its second argument), futex 202.
    return fields[0] == "202" or (fields[0] == "7" and int(fields[2], 16) == 1)


class SaveFails:
    """Makes the session's next save fail in one way, from before the program
    starts; undo() removes what was set up."""

    def __init__(self, how, session):
        self.how = how
        self.s = session
        self.lock = None
        self.mounted = False

    def prepare(self):
        s = self.s
        folder = s.settings_path.parent
        if self.how == "FIFO at the path":
            folder.mkdir(parents=True, mode=0o700)
            os.mkfifo(s.settings_path, 0o600)
            return None
        if self.how == "full small tmpfs":
            folder.mkdir(parents=True, mode=0o700)
            subprocess.run(["mount", "-t", "tmpfs", "-o",
                            "size=64k,mode=0700,uid=%d,gid=%d" % (os.getuid(), os.getgid()),
                            "pupix2-full", str(folder)], check=True)
            self.mounted = True
        s.write_settings(OLD_SETTINGS)
        old = s.settings_path.read_bytes()
        if self.how == "folder writable by others":
            os.chmod(folder, 0o777)
        elif self.how == "full small tmpfs":
            # Fill what is left, so that the next write has no room.
            filler = os.open(folder / "filler", os.O_WRONLY | os.O_CREAT, 0o600)
            try:
                while os.write(filler, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            finally:
                os.close(filler)
        elif self.how == "held lock":
            self.lock = open(str(s.settings_path) + ".lock", "a")
            fcntl.flock(self.lock, fcntl.LOCK_EX)
        return old

    def undo(self):
        # The session's report of a failure reads the settings file: a FIFO would hold it.
        if self.how == "FIFO at the path" and self.s.settings_path.is_fifo():
            self.s.settings_path.unlink()
        if self.lock:
            self.lock.close()
            self.lock = None
        if self.mounted:
            subprocess.run(["umount", str(self.s.settings_path.parent)], check=False)
            self.mounted = False


class EndingTest(unittest.TestCase):

    def test_save_fails(self):
        for how in ("FIFO at the path", "folder writable by others", "full small tmpfs",
                    "held lock"):
            for ending in ("SIGTERM", "panel's close"):
                with self.subTest(how=how, ending=ending):
                    self.check_save_fails(how, ending)

    def check_save_fails(self, how, ending):
        with Session(start_program=False, window_manager=True) as s:
            fails = SaveFails(how, s)
            try:
                old = fails.prepare()
                s.start()
                panel = s.wait_window(PANEL_TITLE)
                s.wait_window("LeftEye")
                if ending == "SIGTERM":
                    asked = time.monotonic()
                    s.send_signal(signal.SIGTERM)
                    code = s.wait_exit(timeout=10)
                    took = time.monotonic() - asked
                    # No box is waited on: one line on standard error names the file and why.
                    self.assertEqual(s.find_windows("Pupix2"), [])
                    lines = log_lines(s)
                    self.assertEqual(len(lines), 1, s.log_text())
                    self.assertIn(str(s.settings_path), lines[0])
                else:
                    asked = time.monotonic()
                    s.key("alt+F4", window=panel)
                    box = s.wait_window("Pupix2", timeout=10)
                    took = time.monotonic() - asked
                    self.assertIn("失敗しました", s.message_box_text(box))
                    s.key("Return", window=box)
                    asked = time.monotonic()
                    code = s.wait_exit(timeout=10)
                    took = max(took, time.monotonic() - asked)
                    # The box came once; after it nothing more was asked of the user.
                    self.assertEqual(s.find_windows("Pupix2"), [])
                    self.assertEqual(log_lines(s), [])
                self.assertLess(took, END_WITHIN)
                self.assertNotEqual(code, 0)
                self.assertGreater(code, 0, "killed by a signal, not ended")
                if old is not None:
                    self.assertEqual(s.settings_path.read_bytes(), old)
                else:
                    self.assertTrue(s.settings_path.is_fifo())
                self.assertEqual([p.name for p in s.settings_path.parent.glob("*.tmp*")], [])
            finally:
                fails.undo()

    def test_signal_at_the_start_of_main_ends_through_the_close_query(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with Session(start_program=False) as s:
                    # A held X server holds the program's start-up before any window
                    # exists, however fast the machine.
                    s.signal_x_server(signal.SIGSTOP)
                    try:
                        program = s.start()
                        wait_until(lambda: catches_sigterm(program.pid), 10,
                                   "the program to catch SIGTERM")
                        s.send_signal(sig)
                    finally:
                        s.signal_x_server(signal.SIGCONT)
                    self.assertEqual(s.wait_exit(), 0)
                    saved = s.read_settings()
                    self.assertEqual(saved["MainForm"].get("hiritu"), "100")

    def test_signal_while_start_up_error_box_is_open_ends_the_program(self):
        # "vis" of the wrong kind stops the panel's load with an error box.
        settings = {"MainForm": {"vis": Raw("dword:00000001")}}
        with Session(settings=settings) as s:
            box = s.wait_window("Pupix2")
            asked = time.monotonic()
            s.send_signal(signal.SIGTERM)
            code = s.wait_exit(timeout=10)
            self.assertLess(time.monotonic() - asked, END_WITHIN)
            # The close query ran: "vis" is written as text.
            self.assertEqual(code, 0)
            mainform = s.read_settings()["MainForm"]
            self.assertEqual(mainform.get("vis"), "1")

    @unittest.skipUnless(platform.machine() == "x86_64", "reads x86-64 system call numbers")
    def test_signal_while_the_display_is_held_ends_with_the_settings_saved(self):
        settings = {"MainForm": {"Lkakudo": "90", "hiritu": "120"}}
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with Session(settings=settings) as s:
                    panel = s.wait_window(PANEL_TITLE)
                    eye = s.wait_window("LeftEye")
                    # A change made just before is saved too: 「横」 stepped twice.
                    width = s.window_geometry(eye)[2]
                    x, y, w, h = s.window_geometry(panel)
                    s.move_pointer(x + w - PANEL_CLIENT[0] + WIDTH_STEP[0],
                                   y + h - PANEL_CLIENT[1] + WIDTH_STEP[1])
                    s.click(repeat=2)
                    wait_until(lambda: s.window_geometry(eye)[2] >= width + 2, 10,
                               "the eye to widen")
                    s.signal_x_server(signal.SIGSTOP)
                    try:
                        # The next frame tick asks the held server where the pointer is, and
                        # waits for its answer: the close query cannot run before the end.
                        wait_until(lambda: held_in_a_call(s.program.pid), 10,
                                   "the program to wait on the held X server")
                        asked = time.monotonic()
                        s.send_signal(sig)
                        code = s.wait_exit(timeout=10)
                        took = time.monotonic() - asked
                    finally:
                        s.signal_x_server(signal.SIGCONT)
                    self.assertEqual(code, 0, s.log_text())
                    self.assertLess(took, END_WITHIN)
                    saved = s.read_settings()
                    # Saved by the program's rules: 90 is read as 45 and saved so.
                    self.assertEqual(saved["MainForm"].get("Lkakudo"), "45")
                    self.assertEqual(saved["MainForm"].get("hiritu"), "120")
                    self.assertEqual(saved["MainForm"].get("width"), "42")
                    self.assertIn("top", saved["LeftEye"])


if __name__ == "__main__":
    unittest.main()
