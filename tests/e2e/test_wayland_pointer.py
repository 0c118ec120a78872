"""The pointer source on a real Wayland desktop: KWin on a virtual output
with XWayland, under its own session bus, with a native Wayland window over
most of the screen and pointer motion injected through KWin's fake input.

The program's source is read through pointerprobe, which prints what the
session's source reports; the X11 query alone would stay still over the
native window."""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import unittest
from pathlib import Path

from harness import wait_until

KWIN = shutil.which("kwin_wayland")
PROBE = os.environ.get("PUPIX2_POINTERPROBE", "")
WLPOINTER = os.environ.get("PUPIX2_WLPOINTER", "")
SCREEN = (1280, 800)
SCRIPT_NAME = "pupix2-pointer-%d" % os.getuid()
DEADLINE = 20.0


class Lines:
    """Collects a process's output lines on a thread, for waits on them."""

    def __init__(self, stream):
        self.lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self._lock:
                self.lines.append(line.strip())

    def snapshot(self):
        with self._lock:
            return list(self.lines)

    def wait_for(self, line, since=0, timeout=DEADLINE):
        wait_until(lambda: line in self.snapshot()[since:], timeout,
                   "%r (last lines: %s)" % (line, self.snapshot()[-5:]))


class KWinDesktop:
    """kwin_wayland with XWayland on a virtual 1280 x 800 output. It owns its
    folder (HOME, runtime, data and cache folders), its session bus and every
    process it starts, and stops them by PID on the way out."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="pupix2-kwin-"))
        self.processes = []
        self.env = {}
        self.kwin_log = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            for stream in (process.stdin, process.stdout):
                if stream:
                    stream.close()
        if self.kwin_log:
            self.kwin_log.close()
        if not os.environ.get("PUPIX2_E2E_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)

    def _start(self):
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        data = self.folder / "data"
        (data / "applications").mkdir(parents=True)
        # KWin offers fake input only to programs whose desktop entry asks for it.
        (data / "applications" / "pupix2-wlpointer.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=wlpointer\nExec=%s\n"
            "NoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n" % WLPOINTER)
        # XWayland needs the X socket folder, which a bare container may lack.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)

        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "QT_QPA_PLATFORM", "XAUTHORITY", "SESSION_MANAGER")}
        base.update(HOME=str(self.folder), XDG_RUNTIME_DIR=str(runtime),
                    XDG_DATA_HOME=str(data), XDG_CONFIG_HOME=str(self.folder / "config"),
                    XDG_CACHE_HOME=str(self.folder / "cache"))

        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         base, stdin=subprocess.DEVNULL)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        base["DBUS_SESSION_BUS_ADDRESS"] = address

        # The packaged binary carries a file capability that containers refuse;
        # a copy runs without it.
        kwin = self.folder / "kwin_wayland"
        shutil.copy(KWIN, kwin)
        socket = "pupix2-e2e-%d" % os.getpid()
        display_file = self.folder / "display"
        reporter = self.folder / "report-display"
        reporter.write_text('#!/bin/sh\necho "$DISPLAY" > "%s"\n' % display_file)
        reporter.chmod(0o755)
        kwin_env = dict(base, KWIN_COMPOSE="Q")
        self.kwin_log = open(self.folder / "kwin.log", "w")
        self.kwin = self.spawn(
            [str(kwin), "--virtual", "--xwayland", "--no-lockscreen", "--socket", socket,
             "--width", str(SCREEN[0]), "--height", str(SCREEN[1]), str(reporter)],
            kwin_env, stdin=subprocess.DEVNULL, stdout=self.kwin_log,
            stderr=subprocess.STDOUT)
        # KWin starts the reporter once Wayland and XWayland both serve.
        display = wait_until(lambda: self.kwin.poll() is None and display_file.exists()
                             and display_file.read_text().strip() or self.kwin.poll() is not None,
                             DEADLINE, "XWayland under KWin")
        if self.kwin.poll() is not None:
            raise RuntimeError("kwin_wayland ended: " + (self.folder / "kwin.log").read_text())
        self.env = dict(base, WAYLAND_DISPLAY=socket, DISPLAY=display)

    def spawn(self, argv, env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None):
        process = subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout, stderr=stderr,
                                   text=True, bufsize=1)
        self.processes.append(process)
        return process

    def scripting(self, method, *args):
        """Calls KWin's scripting interface; returns gdbus's printed reply."""
        return subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path",
             "/Scripting", "--method", "org.kde.kwin.Scripting." + method, *args],
            env=self.env, capture_output=True, text=True, timeout=10, check=True).stdout.strip()


@unittest.skipUnless(KWIN and PROBE and WLPOINTER and shutil.which("gdbus"),
                     "needs kwin_wayland, gdbus and the built test clients")
class KWinPointerTest(unittest.TestCase):

    def setUp(self):
        self.desktop = KWinDesktop()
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

    def expect_at(self, x, y, timeout=DEADLINE):
        self.probe_out.wait_for("at %d %d" % (x, y), timeout=timeout)

    def test_pupils_follow_over_a_native_window_at_the_edges_and_after_a_reset(self):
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
