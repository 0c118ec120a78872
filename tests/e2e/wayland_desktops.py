"""Real Wayland desktops for end-to-end tests, each on a virtual output with
XWayland, under a session bus of its own.

A desktop owns its folder (HOME, runtime, config, data and cache folders),
its buses and every process it starts; on the way out it stops them by PID
and removes the folder unless PUPIX2_E2E_KEEP is set. Every wait polls up to
a deadline."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
from pathlib import Path

import xwire
from harness import build_reg, wait_until

DEADLINE = 20.0
SCREEN = (1280, 800)
RED = 255                     # stored colours are 0x00BBGGRR
# Small eyes with red pupils, paired, so that a pupil is found by its colour.
EYE_SETTINGS = {"MainForm": {"kurome": RED, "pea": 1, "width": 80, "pupixh": 60}}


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


class Desktop:
    """What both desktops share: the folder, the processes, the session bus."""

    def __init__(self, prefix):
        self.folder = Path(tempfile.mkdtemp(prefix=prefix))
        self.processes = []
        self.files = []
        self.env = {}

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
        for file in self.files:
            file.close()
        if not os.environ.get("PUPIX2_E2E_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)

    def base_env(self):
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        # XWayland needs the X socket folder, which a bare container may lack.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                            "DBUS_SYSTEM_BUS_ADDRESS", "QT_QPA_PLATFORM", "XAUTHORITY",
                            "SESSION_MANAGER", "GSETTINGS_BACKEND")}
        env.update(HOME=str(self.folder), XDG_RUNTIME_DIR=str(runtime),
                   XDG_DATA_HOME=str(self.folder / "data"),
                   XDG_CONFIG_HOME=str(self.folder / "config"),
                   XDG_CACHE_HOME=str(self.folder / "cache"))
        env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(["--session"], env)
        return env

    def start_bus(self, config, env):
        bus = self.spawn(["dbus-daemon", *config, "--nofork", "--print-address=1"], env,
                         stdin=subprocess.DEVNULL)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        return address

    def has_name(self, name, env=None):
        """True when name has an owner on the desktop's session bus."""
        reply = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name],
            env=env or self.env, capture_output=True, text=True, timeout=10)
        return "true" in reply.stdout

    def log_file(self, name):
        file = open(self.folder / name, "w")
        self.files.append(file)
        return file

    def spawn(self, argv, env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=None):
        process = subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout, stderr=stderr,
                                   text=True, bufsize=1)
        self.processes.append(process)
        return process

    def wait_ready(self, server, ready, what, log):
        """Waits for ready() while server runs; raises with its log if it ends."""
        wait_until(lambda: server.poll() is not None or ready(), DEADLINE, what)
        if server.poll() is not None:
            raise RuntimeError("%s ended:\n%s" % (what, log.read_text(errors="replace")))
        return ready()


class Eyes:
    """The real pupix2 on a desktop, with its own settings, and its eye
    windows read back from the desktop's XWayland by window id (a rootless
    XWayland keeps each window's content, whatever covers it on screen)."""

    def __init__(self, desktop, settings=EYE_SETTINGS, extra_env=None):
        self.desktop = desktop
        self.settings_path = desktop.folder / "config" / "Kavrel" / "Pupix2.reg"
        self.settings_path.parent.mkdir(parents=True, exist_ok=True)
        self.settings_path.write_text(build_reg(settings))
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="0", NO_AT_BRIDGE="1",
                   **(extra_env or {}))
        self.program = desktop.spawn([os.environ.get("PUPIX2_BIN", "pupix2")], env,
                                     stdin=subprocess.DEVNULL,
                                     stdout=desktop.log_file("pupix2.log"),
                                     stderr=subprocess.STDOUT)
        self.windows = [self._wait_window(title) for title in ("LeftEye", "RightEye")]
        self.geometries = wait_until(self._docked, DEADLINE, "the right eye docked to the left")

    def _x(self, argv):
        return subprocess.run(argv, env=self.desktop.env, capture_output=True, text=True,
                              timeout=10).stdout

    def _wait_window(self, title):
        def found():
            if self.program.poll() is not None:
                raise RuntimeError("pupix2 ended with %s" % self.program.returncode)
            ids = self._x(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title])
            return int(ids.split()[0]) if ids.split() else None
        return wait_until(found, DEADLINE, "the window %s" % title)

    def _geometry(self, window):
        out = self._x(["xwininfo", "-id", str(window)])
        return tuple(int(re.search(r"^\s*%s:\s*(-?\d+)" % name, out, re.M).group(1))
                     for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                  "Width", "Height"))

    def _docked(self):
        # A scaled KWin rounds X11 windows' places to its own pixels: a pixel
        # off is docked all the same.
        left, right = (self._geometry(w) for w in self.windows)
        return ((left, right) if right[0] == left[0] + left[2] and abs(right[1] - left[1]) <= 1
                else None)

    def pupil_offsets(self):
        """For each eye, the offset of its red pupil's centre from the window's
        centre, or None where no pupil shows."""
        offsets = []
        with xwire.Connection(self.desktop.env["DISPLAY"],
                              self.desktop.env.get("XAUTHORITY")) as conn:
            for window, (_, _, w, h) in zip(self.windows, self.geometries):
                points = conn.get_image(0, 0, w, h, drawable=window).points((255, 0, 0))
                if not points:
                    offsets.append(None)
                    continue
                xs, ys = [p[0] for p in points], [p[1] for p in points]
                offsets.append(((min(xs) + max(xs)) / 2 - w / 2, (min(ys) + max(ys)) / 2 - h / 2))
        return offsets

    def look_toward(self, pointer):
        """True when each pupil is off its eye's centre toward pointer, along
        each axis on which the pointer lies well off that centre."""
        for offset, (x, y, w, h) in zip(self.pupil_offsets(), self.geometries):
            if offset is None:
                return False
            towards = (pointer[0] - (x + w / 2), pointer[1] - (y + h / 2))
            for axis in (0, 1):
                if 3 * abs(towards[axis]) < max(map(abs, towards)):
                    continue
                if abs(offset[axis]) < 2 or (offset[axis] > 0) != (towards[axis] > 0):
                    return False
        return True

    def wait_looking_toward(self, pointer, what):
        seen = []

        def looking():
            seen[:] = [self.pupil_offsets()]
            return self.look_toward(pointer)
        try:
            wait_until(looking, DEADLINE, "the pupils toward %s (%s)" % (pointer, what))
        except AssertionError as e:
            raise AssertionError("%s; pupils off the eyes' centres by %s, eyes at %s"
                                 % (e, seen, self.geometries)) from None


class KWinDesktop(Desktop):
    """kwin_wayland (Plasma) with XWayland. Programs listed in fake_input_for
    get KWin's fake-input protocol. scale is the output's; with
    x11_scales_itself, X11 programs see the screen in device pixels and scale
    themselves, as Plasma lets them."""

    def __init__(self, fake_input_for=(), scale=1, x11_scales_itself=False):
        super().__init__("pupix2-kwin-")
        self.fake_input_for = fake_input_for
        self.scale = scale
        self.x11_scales_itself = x11_scales_itself

    def _start(self):
        env = self.base_env()
        applications = self.folder / "data" / "applications"
        applications.mkdir(parents=True)
        # KWin offers fake input only to programs whose desktop entry asks for it.
        for index, program in enumerate(self.fake_input_for):
            (applications / ("pupix2-test-%d.desktop" % index)).write_text(
                "[Desktop Entry]\nType=Application\nName=test client\nExec=%s\nNoDisplay=true\n"
                "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n" % program)

        if self.x11_scales_itself:
            (self.folder / "config").mkdir(exist_ok=True)
            (self.folder / "config" / "kwinrc").write_text("[Xwayland]\nScale=%s\n" % self.scale)

        # The packaged binary carries a file capability that containers refuse;
        # a copy runs without it.
        kwin = self.folder / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        socket = "pupix2-e2e-%d" % os.getpid()
        display_file = self.folder / "display"
        reporter = self.folder / "report-display"
        reporter.write_text('#!/bin/sh\necho "$DISPLAY" > "%s"\n' % display_file)
        reporter.chmod(0o755)
        # KWin starts the reporter once Wayland and XWayland both serve.
        server = self.spawn(
            [str(kwin), "--virtual", "--xwayland", "--no-lockscreen", "--socket", socket,
             "--width", str(SCREEN[0]), "--height", str(SCREEN[1]), "--scale", str(self.scale),
             str(reporter)],
            dict(env, KWIN_COMPOSE="Q"), stdin=subprocess.DEVNULL,
            stdout=self.log_file("kwin.log"), stderr=subprocess.STDOUT)
        display = self.wait_ready(
            server, lambda: display_file.exists() and display_file.read_text().strip(),
            "XWayland under KWin", self.folder / "kwin.log")
        self.env = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=display)

    def scripting(self, method, *args):
        """Calls KWin's scripting interface; returns gdbus's printed reply."""
        return subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path",
             "/Scripting", "--method", "org.kde.kwin.Scripting." + method, *args],
            env=self.env, capture_output=True, text=True, timeout=10, check=True).stdout.strip()


SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir=%s</listen>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"


class GnomeDesktop(Desktop):
    """GNOME Shell, headless, with XWayland and the given extension folders
    installed for the user and enabled, and the system's extensions named by
    their UUID in system_extensions enabled."""

    def __init__(self, extensions=(), system_extensions=()):
        super().__init__("pupix2-gnome-")
        self.extensions = extensions
        self.system_extensions = system_extensions

    def _start(self):
        env = self.base_env()
        installed = self.folder / "data" / "gnome-shell" / "extensions"
        installed.mkdir(parents=True)
        for extension in self.extensions:
            shutil.copytree(extension, installed / Path(extension).name)
        settings = self.folder / "config" / "glib-2.0" / "settings"
        settings.mkdir(parents=True)
        (settings / "keyfile").write_text(
            "[org/gnome/shell]\nenabled-extensions=[%s]\ndisable-user-extensions=false\n"
            % ", ".join("'%s'" % uuid for uuid in [Path(e).name for e in self.extensions]
                        + list(self.system_extensions)))
        # The shell aborts without a system bus; an empty one will do.
        sockets = self.folder / "system-bus"
        sockets.mkdir()
        config = self.folder / "system-bus.conf"
        config.write_text(SYSTEM_BUS_CONFIG % sockets)
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self.start_bus(["--config-file=%s" % config], env)
        env["GSETTINGS_BACKEND"] = "keyfile"

        log = self.folder / "gnome-shell.log"
        server = self.spawn(
            ["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
             "%dx%d" % SCREEN], env, stdin=subprocess.DEVNULL,
            stdout=self.log_file(log.name), stderr=subprocess.STDOUT)
        runtime = Path(env["XDG_RUNTIME_DIR"])

        def ready():
            text = log.read_text(errors="replace")
            display = re.search(r"Using public X11 display (:\d+)", text)
            socket = re.search(r"Using Wayland display name '([^']+)'", text)
            auth = list(runtime.glob(".mutter-Xwaylandauth.*"))
            return (display and socket and auth and self.has_name(REMOTE_DESKTOP, env)
                    and (display[1], socket[1], str(auth[0])))

        display, socket, auth = self.wait_ready(server, ready, "GNOME Shell", log)
        self.env = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=display, XAUTHORITY=auth)
