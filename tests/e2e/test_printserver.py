"""The font viewer's print while the print server is stopped: the windows go on
answering, a logoff still ends the program at once, and the error box names the
printer; likewise when the server stops or is lost while a job is handed over.
Run by tests/support/with_cups_queue.py, which provides a private CUPS server
with the default queue PDF; the test that kills it runs beside a server of its own."""

import os
import signal
import time
import unittest

from harness import Session, wait_until
from test_extras import FONT_VIEWER_TITLE, SHEET_TITLE, choose_extra
from test_panel import wait_docked_eyes

SHORT = 10.0
END_WITHIN = 2.0


def cupsd_pid():
    """The private server started for this test, found by its own configuration file."""
    conf = os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "cupsd.conf").encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if argv and os.path.basename(argv[0]) == b"cupsd" and conf in argv:
            return int(entry)
    return None


def thread_count(pid):
    return len(os.listdir("/proc/%d/task" % pid))


def assert_eye_follows(test, s, left):
    """The left eye repaints as the pointer passes from below it to above it."""
    x, y, w, h = s.window_geometry(left)
    s.move_pointer(x + w // 2, y + h + 60)
    s.mousemove_relative(1, 0)
    below = s.grab(x, y, w, h).data
    s.mousemove_relative(0, -(h + 120))
    wait_until(lambda: s.grab(x, y, w, h).data != below, 2,
               "the left eye to repaint while the server is asked")


@unittest.skipUnless(os.environ.get("CUPS_SERVER") and os.environ.get("PUPIX2_CUPS_QUEUE"),
                     "needs the private print server of with_cups_queue.py")
class PrintServerCase(unittest.TestCase):

    def setUp(self):
        self.cupsd = cupsd_pid()
        self.assertIsNotNone(self.cupsd, "the private cupsd is not running")

    def tearDown(self):
        try:
            os.kill(self.cupsd, signal.SIGCONT)
        except ProcessLookupError:
            pass

    def open_viewer(self, s):
        left, _ = wait_docked_eyes(s)
        x, y, w, h = s.window_geometry(left)
        choose_extra(s, (x + w // 2, y + h // 2), "font viewer", "keys")
        return left, s.wait_window(FONT_VIEWER_TITLE)

    def choose_print(self, s, viewer):
        """「選択フォント印刷」 from the viewer's print menu."""
        s.key("alt+p", window=viewer)
        s.key("s")

    def open_print_dialog(self, s, window, keys):
        before = set(s.find_windows("印刷"))
        s.key("alt+p", window=window)
        if keys:
            s.key(keys)
        return wait_until(lambda: (set(s.find_windows("印刷")) - before or {None}).pop(),
                          SHORT, "the print dialog")

    def print_and_stop_server_mid_job(self, s, window, keys):
        """Presses 「印刷」 in the print dialog while the server runs, and stops the
        server as soon as the dialog has gone: the job, painting its pages for a
        good while yet, is then handed to a server that no longer answers."""
        dialog = self.open_print_dialog(s, window, keys)
        threads = thread_count(s.program.pid)
        s.key("Return", window=dialog)
        wait_until(lambda: not s.is_viewable(dialog), SHORT, "the print dialog to go",
                   interval=0.005)
        os.kill(self.cupsd, signal.SIGSTOP)
        self.assertGreater(thread_count(s.program.pid), threads, "the job's thread is gone")

    def expect_not_answering_box(self, s):
        box = s.wait_window("Pupix2", timeout=SHORT)
        self.assertIn("プリンタ「%s」" % os.environ["PUPIX2_CUPS_QUEUE"], s.message_box_text(box))
        s.key("Return", window=box)
        s.wait_window_gone(box)

    def start_with_printer_chosen(self, s):
        """Opens the viewer and its print dialog once while the server runs, and
        cancels: the printer (the server's default, PDF) is chosen. Then stops the server."""
        left, viewer = self.open_viewer(s)
        before = set(s.find_windows("印刷"))
        self.choose_print(s, viewer)
        dialog = wait_until(lambda: (set(s.find_windows("印刷")) - before or {None}).pop(),
                            SHORT, "the print dialog")
        s.key("Escape", window=dialog)
        s.wait_window_gone(dialog)
        os.kill(self.cupsd, signal.SIGSTOP)
        return left, viewer


class PrintServerTest(PrintServerCase):

    def test_stopped_server_is_reported_naming_the_printer(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            left, viewer = self.start_with_printer_chosen(s)
            self.choose_print(s, viewer)
            # While the server is asked, the eyes still follow the pointer: the
            # windows repaint.
            assert_eye_follows(self, s, left)
            box = s.wait_window("Pupix2", timeout=SHORT)
            text = s.message_box_text(box)
            self.assertIn("プリンタ「%s」" % os.environ["PUPIX2_CUPS_QUEUE"], text)
            s.key("Return", window=box)
            s.wait_window_gone(box)
            self.assertTrue(s.is_running())
            self.assertEqual(s.terminate(), 0)

    def test_server_stopped_while_the_print_dialog_is_open(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            left, viewer = self.open_viewer(s)
            dialog = self.open_print_dialog(s, viewer, "s")
            os.kill(self.cupsd, signal.SIGSTOP)
            # 「印刷」 asks the server first, with the windows live; then the dialog goes.
            s.key("Return", window=dialog)
            assert_eye_follows(self, s, left)
            self.expect_not_answering_box(s)
            s.wait_window_gone(dialog)
            self.assertTrue(s.is_running())
            self.assertEqual(s.terminate(), 0)

    def test_server_stopped_during_the_sample_sheets_job(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            left, viewer = self.open_viewer(s)
            self.print_and_stop_server_mid_job(s, viewer, "s")
            # The job waits on the server on a thread of its own; the eyes go on.
            assert_eye_follows(self, s, left)
            self.expect_not_answering_box(s)
            # While that job still holds the printer, another one is refused with the box.
            self.choose_print(s, viewer)
            self.expect_not_answering_box(s)
            self.assertEqual(s.find_windows("印刷"), [])
            asked = time.monotonic()
            self.assertEqual(s.terminate(), 0)
            self.assertLess(time.monotonic() - asked, END_WITHIN)

    def test_logoff_while_a_job_waits_on_the_stopped_server_ends_at_once(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            _, viewer = self.open_viewer(s)
            self.print_and_stop_server_mid_job(s, viewer, "s")
            asked = time.monotonic()
            s.send_signal(signal.SIGTERM)
            self.assertEqual(s.wait_exit(timeout=SHORT), 0)
            self.assertLess(time.monotonic() - asked, END_WITHIN)

    def test_logoff_while_the_stopped_server_is_asked_ends_at_once(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            _, viewer = self.start_with_printer_chosen(s)
            threads = thread_count(s.program.pid)
            self.choose_print(s, viewer)
            # The question to the server has its own thread: the program is now waiting.
            wait_until(lambda: thread_count(s.program.pid) > threads, SHORT,
                       "the server to be asked")
            asked = time.monotonic()
            s.send_signal(signal.SIGTERM)
            self.assertEqual(s.wait_exit(timeout=SHORT), 0)
            self.assertLess(time.monotonic() - asked, END_WITHIN)


class PrintServerLostTest(PrintServerCase):
    """Kills the server: run beside a server of its own."""

    def test_server_lost_during_the_all_fonts_sheets_job(self):
        with Session(window_manager=True,
                     extra_env={"CUPS_SERVER": os.environ["CUPS_SERVER"]}) as s:
            left, viewer = self.open_viewer(s)
            s.key("alt+p", window=viewer)
            s.key("a")
            sheet = s.wait_window(SHEET_TITLE, timeout=60)
            # The sheet's 「印刷 (&P)」 acts at once.
            self.print_and_stop_server_mid_job(s, sheet, "")
            assert_eye_follows(self, s, left)
            os.kill(self.cupsd, signal.SIGKILL)
            self.expect_not_answering_box(s)
            self.assertTrue(s.is_running())
            self.assertEqual(s.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
