"""Drives the real pupix2 binary on a private Xvfb display.

A Session owns everything one scenario needs: an X server on a free display,
optionally a window manager and a tray host, a fresh HOME with its own
settings folder, and the program itself.  Use it as a context manager; on the
way out it stops every process it started (by PID), prints the program's log
if the scenario failed, and removes its folder unless PUPIX2_E2E_KEEP is set.

Every wait polls a condition up to a deadline; nothing sleeps for a fixed time.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import xwire

REPO = Path(__file__).resolve().parents[2]
HEADER = "Windows Registry Editor Version 5.00"
ROOT_KEY = "HKEY_CURRENT_USER"
APP_KEY = ROOT_KEY + "\\Kavrel\\Pupix2"
PANEL_TITLE = "Pupix コントロールパネル"
SCREEN = (1280, 1024)

POLL = 0.05
DEFAULT_TIMEOUT = 15.0


class WaitTimeout(AssertionError):
    pass


class Raw(str):
    """A value written to (or read from) the settings file exactly as it stands
    after the '=', e.g. Raw('dword:00000001'): anything that is not a plain
    text value."""


def read_line(proc, read_fd, timeout, no_line, closed):
    """The first line that `proc` writes to the pipe `read_fd`, stripped; raises
    RuntimeError(no_line) when none comes within `timeout` seconds or proc ends,
    RuntimeError(closed) when the pipe closes first."""
    data, deadline = b"", time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or proc.poll() is not None:
            raise RuntimeError(no_line)
        if select.select([read_fd], [], [], left)[0]:
            chunk = os.read(read_fd, 256)
            if not chunk:
                raise RuntimeError(closed)
            data += chunk
    return data.decode().strip()


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, what="condition", interval=POLL):
    """Polls predicate until it returns a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise WaitTimeout("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# -- settings file ---------------------------------------------------------------

def key_path(section):
    """Full key path of a section name as the tests spell it.

    'MainForm' is a section of Kavrel\\Pupix2; 'Kavrel\\Calendar' is a path below
    HKEY_CURRENT_USER; a name starting with HKEY_ is already complete."""
    if section.upper().startswith("HKEY_"):
        return section
    if "\\" in section:
        return ROOT_KEY + "\\" + section
    return APP_KEY + "\\" + section


def _quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def build_reg(sections, raw_lines=()):
    """Text of a settings file from {section: {name: value}}.

    A str or int value is written as a text value ("name"="value"); a Raw value
    is written as it stands ("name"=dword:00000001).  raw_lines are appended
    verbatim at the end, for lines no dict can express."""
    lines = [HEADER, ""]
    for section, values in sections.items():
        lines.append("[%s]" % key_path(section))
        for name, value in values.items():
            if isinstance(value, Raw):
                lines.append("%s=%s" % (_quote(name), value))
            else:
                lines.append("%s=%s" % (_quote(name), _quote(str(value))))
        lines.append("")
    lines.extend(raw_lines)
    return "\n".join(lines) + "\n"


class CaseInsensitiveDict(dict):
    """A dict whose str keys match without regard to case; the first spelling
    written is kept."""

    def __init__(self, items=()):
        super().__init__()
        self._spelling = {}
        for k, v in dict(items).items():
            self[k] = v

    def __setitem__(self, key, value):
        folded = key.casefold()
        if folded in self._spelling:
            key = self._spelling[folded]
        else:
            self._spelling[folded] = key
        super().__setitem__(key, value)

    def _key(self, key):
        return self._spelling.get(key.casefold(), key)

    def __getitem__(self, key):
        return super().__getitem__(self._key(key))

    def __contains__(self, key):
        return isinstance(key, str) and key.casefold() in self._spelling

    def get(self, key, default=None):
        return self[key] if key in self else default

    def folded(self):
        """Plain dict with case-folded keys, handy for comparisons."""
        return {k.casefold(): v for k, v in self.items()}


class Settings(CaseInsensitiveDict):
    """{key path: {value name: value}}; both levels match without regard to
    case, and a key may be named as key_path() spells it ('MainForm')."""

    header = None
    text = ""
    comments = ()
    unparsed = ()

    def _key(self, key):
        return self._spelling.get(key_path(key).casefold(),
                                  self._spelling.get(key.casefold(), key))

    def __contains__(self, key):
        return isinstance(key, str) and (key_path(key).casefold() in self._spelling
                                         or key.casefold() in self._spelling)


def _unquote(text):
    """Decodes a quoted string at the start of text; returns (value, rest)."""
    assert text.startswith('"'), text
    out, i = [], 1
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
            continue
        if c == '"':
            return "".join(out), text[i + 1:]
        out.append(c)
        i += 1
    raise ValueError("unterminated string: " + text)


def decode_reg_bytes(data):
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    return data.decode("utf-8")


def parse_reg(text):
    """Parses a settings file's text into a Settings mapping.

    Text values come back as str, all other values as Raw (the text after '=',
    continuation lines joined).  Lines that are neither keys, values, comments
    nor blank are listed in .unparsed."""
    result = Settings()
    result.text = text
    lines = text.lstrip("\ufeff").replace("\r\n", "\n").replace("\r", "\n").split("\n")
    result.header = lines[0] if lines else None
    comments, unparsed = [], []
    current = None
    i = 1
    while i < len(lines):
        line = lines[i]
        i += 1
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith(";"):
            comments.append(line)
            continue
        if stripped.startswith("[") and stripped.endswith("]"):
            path = stripped[1:-1]
            if path not in result:
                result[path] = CaseInsensitiveDict()
            current = result[path]
            continue
        if current is not None and (stripped.startswith('"') or stripped.startswith("@=")):
            try:
                if stripped.startswith("@="):
                    name, rest = "@", stripped[1:]
                else:
                    name, rest = _unquote(stripped)
                if not rest.startswith("="):
                    raise ValueError(line)
                rest = rest[1:]
                if rest.startswith('"'):
                    value, tail = _unquote(rest)
                    if tail.strip():
                        raise ValueError(line)
                else:
                    while rest.endswith("\\") and i < len(lines):
                        rest = rest[:-1] + lines[i].strip()
                        i += 1
                    value = Raw(rest)
                current[name] = value
                continue
            except ValueError:
                pass
        unparsed.append(line)
    result.comments = comments
    result.unparsed = unparsed
    return result


# -- screenshots -----------------------------------------------------------------

class Screenshot:
    """Raw 8-bit RGB pixels of the whole screen."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def pixel(image, x, y):
    """(r, g, b) of one pixel of a Screenshot."""
    return image.pixel(x, y)


def _ere_escape(text):
    """Escapes text for a POSIX extended regular expression (xdotool's)."""
    return "".join("\\" + c if c in ".[]()*+?{}|^$\\" else c for c in text)


def _which(*names):
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("none of %s is installed" % ", ".join(names))


def _default_binary():
    env = os.environ.get("PUPIX2_BIN")
    if env:
        return Path(env)
    for candidate in (REPO / "build" / "pupix2", REPO / "build" / "src" / "app" / "pupix2"):
        if candidate.exists():
            return candidate
    return REPO / "build" / "pupix2"


def _default_lang():
    try:
        names = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.SubprocessError):
        names = ""
    wanted = {n.strip().lower().replace("-", "") for n in names.split()}
    return "ja_JP.UTF-8" if "ja_jp.utf8" in wanted else "C.UTF-8"


def _restore_signal_defaults():
    """A runner started in the background may inherit SIGINT or SIGHUP as
    ignored, and an ignored signal stays ignored across exec.  Catching them
    here instead makes the program start with the default action, as it would
    from a desktop session."""
    if threading.current_thread() is not threading.main_thread():
        return
    for sig in (signal.SIGINT, signal.SIGHUP, signal.SIGTERM):
        if signal.getsignal(sig) == signal.SIG_IGN:
            signal.signal(sig, signal.default_int_handler if sig == signal.SIGINT
                          else lambda *_: None)


# -- the session -----------------------------------------------------------------

class Session:
    """One private X display, HOME and settings folder, and the program.

    settings: None for an empty store, a dict for build_reg(), or the file's
    text (str) or bytes written as they are.  window_manager: start openbox
    (first, or "beside the program" to start both at once);
    tray: start trayer.  start_program=False leaves launching to start()."""

    # Env variables handed through to the program when set, for sanitizer runs.
    PASS_THROUGH = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
    # The X screen's size; a subclass may take a wider one for several monitors.
    screen_size = SCREEN
    # trayer's width in pixels; None: as wide as its icons ask.
    tray_width = None

    def __init__(self, settings=None, window_manager=False, tray=False,
                 start_program=True, binary=None, lang=None, extra_env=None,
                 openbox_rc=None):
        self.binary = Path(binary) if binary else _default_binary()
        self.initial_settings = settings
        self.want_wm = window_manager
        self.want_tray = tray
        self.start_program = start_program
        self.lang = lang or _default_lang()
        self.extra_env = dict(extra_env or {})
        self.openbox_rc = openbox_rc
        self.tmp = None
        self.display = None
        self.recorder = None
        self.program = None
        self._helpers = []          # (name, Popen) of X server, wm, tray
        self._logs = []
        self.exit_code = None
        self._events_at_start = 0

    # -- paths ------------------------------------------------------------------

    @property
    def config_home(self):
        return self.tmp / "config"

    @property
    def settings_path(self):
        return self.config_home / "Kavrel" / "Pupix2.reg"

    @property
    def log_path(self):
        return self.tmp / "pupix2.log"

    # -- context ----------------------------------------------------------------

    def __enter__(self):
        try:
            self._setup()
        except BaseException:
            self._cleanup(failed=True)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        self._cleanup(failed=exc_type is not None)
        return False

    def _setup(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="pupix2-e2e-"))
        for sub in ("home", "config", "runtime", "cache", "data"):
            (self.tmp / sub).mkdir(mode=0o700)
        os.chmod(self.tmp / "runtime", 0o700)
        self._start_xvfb()
        self.recorder = xwire.RootRecorder(self.display)
        # "beside the program": openbox and the program start together, as at login.
        beside = self.want_wm == "beside the program"
        if self.want_wm and not beside:
            self._start_openbox()
        if self.want_tray:
            self._start_trayer()
        if self.initial_settings is not None:
            self.write_settings(self.initial_settings)
        if beside:
            self._start_openbox(wait=False)
        if self.start_program:
            self.start()
        if beside:
            wait_until(self._wm_ready, 30, "openbox to manage the screen")

    def _spawn(self, name, argv, env, **kw):
        log = open(self.tmp / (name + ".log"), "wb")
        self._logs.append(log)
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True, **kw)
        return proc

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        try:
            proc = self._spawn("xvfb",
                               [_which("Xvfb"), "-displayfd", str(write_fd), "-noreset",
                                "-screen", "0", "%dx%dx24" % self.screen_size, "-nolisten", "tcp"],
                               self.tool_env(with_display=False), pass_fds=(write_fd,))
            self._helpers.append(("Xvfb", proc))
            os.close(write_fd)
            write_fd = None
            self.display = ":" + read_line(
                proc, read_fd, 30,
                "Xvfb did not report a display (see %s)" % (self.tmp / "xvfb.log"),
                "Xvfb closed its display pipe")
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

    def _start_openbox(self, wait=True):
        argv = [_which("openbox"), "--sm-disable"]
        if self.openbox_rc:
            rc = self.tmp / "openbox-rc.xml"
            rc.write_text(self.openbox_rc)
            argv += ["--config-file", str(rc)]
        self._helpers.append(("openbox", self._spawn("openbox", argv, self.tool_env())))
        if wait:
            wait_until(self._wm_ready, 30, "openbox to manage the screen")

    def _wm_ready(self):
        self._check_helpers()
        out = self._x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id #" in out

    def _start_trayer(self):
        width = (["--widthtype", "request"] if self.tray_width is None else
                 ["--widthtype", "pixel", "--width", str(self.tray_width)])
        argv = [_which("trayer"), "--edge", "bottom", "--align", "right", *width,
                "--height", "24", "--SetDockType", "true"]
        self._helpers.append(("trayer", self._spawn("trayer", argv, self.tool_env())))
        wait_until(lambda: self._check_helpers() or self.selection_owner("_NET_SYSTEM_TRAY_S0"),
                   30, "trayer to own the system tray selection")

    def _check_helpers(self):
        for name, proc in self._helpers:
            if proc.poll() is not None:
                raise RuntimeError("%s ended early with %s (log in %s)" % (name, proc.returncode, self.tmp))
        return False

    # -- environment -----------------------------------------------------------

    def bus_has_name(self, name):
        """Whether the session bus of tool_env() has an owner for name."""
        out = subprocess.run(["dbus-send", "--session", "--print-reply",
                              "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                             env=self.tool_env(), capture_output=True, text=True,
                             timeout=10).stdout
        return "boolean true" in out

    def tool_env(self, with_display=True):
        env = {
            "HOME": str(self.tmp / "home"),
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "XDG_CONFIG_HOME": str(self.config_home),
            "XDG_RUNTIME_DIR": str(self.tmp / "runtime"),
            "XDG_CACHE_HOME": str(self.tmp / "cache"),
            "XDG_DATA_HOME": str(self.tmp / "data"),
            "LANG": self.lang,
            # No session bus: nothing autolaunches one that outlives the test.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        }
        if with_display and self.display:
            env["DISPLAY"] = self.display
        return env

    def program_env(self):
        env = self.tool_env()
        env["QT_QPA_PLATFORM"] = "xcb"
        # No accessibility bus exists here; keep Qt from looking for one.
        env["QT_ACCESSIBILITY"] = "0"
        env["NO_AT_BRIDGE"] = "1"
        for name in self.PASS_THROUGH:
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(self.extra_env)
        return env

    def run_check(self, program, timeout=120):
        """Runs a built check program on this display as the program would run, from its
        HOME; returns its exit code and everything it printed."""
        done = subprocess.run([str(program)], env=self.program_env(), cwd=str(self.tmp / "home"),
                              capture_output=True, text=True, timeout=timeout)
        return done.returncode, done.stdout + done.stderr

    def _x(self, argv, check=True, timeout=20):
        """Runs an X tool on this display and returns its stdout."""
        done = subprocess.run(argv, env=self.tool_env(), capture_output=True,
                              text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), done.returncode,
                                                      done.stderr.strip()))
        return done.stdout

    # -- settings -------------------------------------------------------------

    def write_settings(self, settings):
        """Writes the settings file before the program starts (see class doc)."""
        path = self.settings_path
        path.parent.mkdir(parents=True, exist_ok=True, mode=0o700)
        if isinstance(settings, dict):
            settings = build_reg(settings)
        data = settings if isinstance(settings, bytes) else settings.encode("utf-8")
        path.write_bytes(data)
        os.chmod(path, 0o600)

    def settings_exists(self):
        return self.settings_path.exists()

    def settings_text(self):
        return decode_reg_bytes(self.settings_path.read_bytes())

    def read_settings(self):
        """The saved settings file, parsed (see parse_reg)."""
        return parse_reg(self.settings_text())

    # -- the program ------------------------------------------------------------

    def start(self):
        """Launches the program (again, after it has ended)."""
        _restore_signal_defaults()
        if self.program is not None and self.program.poll() is None:
            raise RuntimeError("the program is already running")
        if not self.binary.exists():
            raise RuntimeError("no program at %s (set PUPIX2_BIN)" % self.binary)
        self._events_at_start = self.recorder.count()
        log = open(self.log_path, "ab")
        self._logs.append(log)
        self.exit_code = None
        self.program = subprocess.Popen([str(self.binary)], env=self.program_env(),
                                        cwd=str(self.tmp / "home"), stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        return self.program

    def is_running(self):
        return self.program is not None and self.program.poll() is None

    def _assert_running(self, what):
        if self.program is not None and self.program.poll() is not None:
            raise AssertionError("the program ended with %s while waiting for %s"
                                 % (self.program.returncode, what))

    def signal_x_server(self, sig):
        """Sends sig to this session's Xvfb: SIGSTOP holds every client that
        waits on it (the program's start-up included) until SIGCONT."""
        for name, proc in self._helpers:
            if name == "Xvfb":
                proc.send_signal(sig)

    def send_signal(self, sig):
        self.program.send_signal(sig)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code (negative: killed
        by that signal)."""
        try:
            self.exit_code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout("the program did not end within %.1f s" % timeout) from None
        return self.exit_code

    def terminate(self, sig=signal.SIGTERM, timeout=DEFAULT_TIMEOUT):
        """Sends sig (SIGTERM by default) and returns the exit code."""
        self._assert_running("a signal to be sent")
        self.send_signal(sig)
        return self.wait_exit(timeout)

    def log_text(self):
        try:
            return self.log_path.read_text(errors="replace")
        except FileNotFoundError:
            return ""

    # -- windows ----------------------------------------------------------------

    def find_windows(self, title, only_visible=True):
        """Ids of the windows whose title is exactly title."""
        argv = ["xdotool", "search"]
        if only_visible:
            argv.append("--onlyvisible")
        argv += ["--name", "^%s$" % _ere_escape(title)]
        out = self._x(argv, check=False)
        return [int(w) for w in out.split()]

    def wait_window(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits until a window titled exactly title is mapped; returns its id."""
        def found():
            self._assert_running("window %r" % title)
            ids = self.find_windows(title)
            return ids[0] if ids else None
        return wait_until(found, timeout, "window %r to be shown" % title)

    def wait_window_gone(self, window_id, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: not self.is_viewable(window_id), timeout,
                   "window 0x%x to be hidden" % window_id)

    def is_viewable(self, window_id):
        out = self._x(["xwininfo", "-id", str(window_id)], check=False)
        return "Map State: IsViewable" in out

    def window_geometry(self, window_id):
        """(x, y, w, h) of a window's client area, x and y on the screen."""
        out = self._x(["xwininfo", "-id", str(window_id)])
        fields = {}
        for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                          ("w", "Width"), ("h", "Height")):
            m = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(name), out, re.M)
            if not m:
                raise RuntimeError("xwininfo gave no %s:\n%s" % (name, out))
            fields[key] = int(m.group(1))
        return fields["x"], fields["y"], fields["w"], fields["h"]

    def mapped_geometry(self, window_id):
        """(x, y, w, h) the window had when it was first mapped.  Exact without a
        window manager (the place is recorded from the X server's own events,
        however soon the program moves the window afterwards); under a window
        manager the frame is a different window and this gives None."""
        return self.recorder.geometry_when_mapped(window_id, self._events_at_start)

    def toplevel(self, window_id):
        """The child of the root window that holds window_id: the window itself
        without a window manager, its frame under one.  The recorder's events
        (self.recorder) name this window."""
        while True:
            out = self._x(["xwininfo", "-tree", "-id", str(window_id)])
            root = int(re.search(r"Root window id: (0x[0-9a-fA-F]+)", out).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-fA-F]+)", out).group(1), 16)
            if parent == root:
                return window_id
            window_id = parent

    def window_title(self, window_id):
        return self._x(["xdotool", "getwindowname", str(window_id)]).rstrip("\n")

    def focus_window(self, window_id, timeout=DEFAULT_TIMEOUT):
        """Gives the window the keyboard focus and waits until it has it."""
        def focused():
            self._x(["xdotool", "windowfocus", str(window_id)], check=False)
            out = self._x(["xdotool", "getwindowfocus", "-f"], check=False).strip()
            return out == str(window_id)
        wait_until(focused, timeout, "window 0x%x to take the focus" % window_id, interval=0.1)

    def _program_windows(self, argv):
        """(id, parent ids from the root down) of every window of this program
        in the tree xwininfo prints for argv."""
        found, stack = [], []
        for line in self._x(argv, check=False).splitlines():
            m = re.match(r"^(\s+)(0x[0-9a-f]+) .*?: \((.*?)\)\s+\d+x\d+", line)
            if not m:
                continue
            depth, window = len(m.group(1)), int(m.group(2), 16)
            while stack and stack[-1][0] >= depth:
                stack.pop()
            if m.group(3).startswith('"pupix2"'):
                found.append((window, [w for _, w in stack]))
            stack.append((depth, window))
        return found

    def tray_icons(self):
        """Ids of the program's shown tray icons: its windows that the tray
        host (trayer) has embedded, which Qt maps only while the icon is shown."""
        hosts = set()
        out = self._x(["xdotool", "search", "--classname", "^panel$"], check=False)
        hosts.update(int(w) for w in out.split())
        return [window for window, parents in
                self._program_windows(["xwininfo", "-root", "-tree"])
                if hosts.intersection(parents) and self.is_viewable(window)]

    def popup_menus(self):
        """Ids of the program's open popup menus: shown override-redirect
        windows on the root that are not tooltips."""
        menus = []
        for window, _ in self._program_windows(["xwininfo", "-root", "-children"]):
            info = self._x(["xwininfo", "-id", str(window)], check=False)
            if "IsViewable" not in info or "Override Redirect State: yes" not in info:
                continue
            kind = self._x(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], check=False)
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" not in kind:
                menus.append(window)
        return menus

    # -- input --------------------------------------------------------------------

    def move_pointer(self, x, y):
        """Warps the pointer (no motion events; see mousemove_relative)."""
        self._x(["xdotool", "mousemove", str(x), str(y)])

    def mousemove_relative(self, dx, dy):
        """Moves the pointer by (dx, dy) with real motion events."""
        self._x(["xdotool", "mousemove_relative", "--", str(dx), str(dy)])

    def pointer(self):
        out = self._x(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def click(self, button=1, repeat=1):
        self._x(["xdotool", "click", "--repeat", str(repeat), str(button)])

    def mouse_down(self, button=1):
        self._x(["xdotool", "mousedown", str(button)])

    def mouse_up(self, button=1):
        self._x(["xdotool", "mouseup", str(button)])

    def key(self, *keys, window=None):
        """Presses keys such as 'Return' or 'ctrl+c' through XTEST, into the
        focused window; with window, that window is focused first."""
        if window is not None:
            self.focus_window(window)
        self._x(["xdotool", "key", "--clearmodifiers"] + list(keys))

    # -- screen and clipboard ---------------------------------------------------

    def screenshot(self, path=None):
        """The whole screen as a Screenshot; also saved as PNG when path is given."""
        argv = [_which("import"), "-display", self.display, "-window", "root"]
        if path is not None:
            self._x(argv + ["png:%s" % path])
            data = subprocess.run([_which("convert-im6.q16", "convert-im6", "magick"),
                                   str(path), "-depth", "8", "rgb:-"],
                                  capture_output=True, check=True, timeout=30).stdout
        else:
            data = subprocess.run(argv + ["-depth", "8", "rgb:-"], env=self.tool_env(),
                                  capture_output=True, check=True, timeout=30).stdout
        width, height = SCREEN
        if len(data) != width * height * 3:
            raise RuntimeError("screenshot has %d bytes, expected %d" % (len(data), width * height * 3))
        return Screenshot(width, height, data)

    def set_root_colour(self, colour):
        """Paints the root window one solid colour, e.g. '#00ff00', so that
        what shows through a shaped window is known."""
        self._x(["xsetroot", "-solid", colour])

    def grab(self, x, y, width, height):
        """An xwire.Image of an area of the screen as it is shown, read
        straight from the X server (far faster than screenshot())."""
        with xwire.Connection(self.display) as conn:
            return conn.get_image(x, y, width, height)

    def selection_owner(self, selection):
        with xwire.Connection(self.display) as conn:
            return conn.selection_owner(selection)

    def clipboard_text(self, selection="CLIPBOARD"):
        """Text of the clipboard as its owner hands it out, or None."""
        with xwire.Connection(self.display) as conn:
            return conn.read_selection_text(selection)

    def message_box_text(self, window_id, timeout=DEFAULT_TIMEOUT):
        """The first paragraph of a message box's text, selected with a triple
        click the way a user would and read back from the PRIMARY selection.

        Qt's message box text is selectable by mouse (Fusion); its buttons lie
        below the text, so the topmost line of dark pixels is the text and is
        safe to click.  Ctrl+C copies a message box only on Windows."""
        x0, y0, w, h = self.window_geometry(window_id)

        def first_text_line():
            image = self.screenshot()
            rows = {}
            for y in range(y0 + 3, y0 + h - 3):
                xs = [x for x in range(x0 + 3, x0 + w - 3) if max(image.pixel(x, y)) < 80]
                if xs:
                    rows[y] = xs
                elif rows:
                    break           # end of the topmost band of text
            if not rows:
                return None
            band = sorted(rows)
            xs = [x for y in band for x in rows[y]]
            return max(xs), band[len(band) // 2]

        x, y = wait_until(first_text_line, timeout, "text in message box 0x%x" % window_id)
        self.move_pointer(x, y)
        self.click(1, repeat=3)
        return wait_until(lambda: self.clipboard_text("PRIMARY"), timeout,
                          "the message box's text to be selected")

    # -- cleanup ------------------------------------------------------------------

    def _stop(self, proc, grace=5.0):
        if proc is None or proc.poll() is not None:
            return
        try:
            proc.send_signal(signal.SIGTERM)
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(10)
        except ProcessLookupError:
            pass

    def _cleanup(self, failed):
        if self.program is not None and self.program.poll() is None:
            # A program still running here is a test that failed or gave up;
            # its shutdown path is not what is being looked at, so no grace.
            self.program.kill()
            self.program.wait(10)
        if self.recorder is not None:
            self.recorder.close()
        for _, proc in reversed(self._helpers):
            self._stop(proc)
        for log in self._logs:
            log.close()
        if failed and self.tmp is not None:
            text = self.log_text()
            sys.stderr.write("\n--- pupix2 log (%s) ---\n%s--- end of log ---\n"
                             % (self.log_path, text if text else "(empty)\n"))
            if self.settings_path.exists():
                sys.stderr.write("--- settings file ---\n%s--- end ---\n" % self.settings_text())
        if self.tmp is not None:
            if os.environ.get("PUPIX2_E2E_KEEP"):
                sys.stderr.write("kept %s\n" % self.tmp)
            else:
                shutil.rmtree(self.tmp, ignore_errors=True)
