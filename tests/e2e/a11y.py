"""The program on a private accessibility bus, and the tree it shows there.

An A11ySession is a Session with its own session bus and AT-SPI bus (the
at-spi2-core launcher and registry), the program started with Qt's bridge on.
The reader (pyatspi) lives in the test's own process: each test module runs
one session, whose buses it points the process at before loading pyatspi.
"""

import os
import shutil
import subprocess

from harness import Session, read_line, wait_until, _which

AT_SPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def available():
    """Why the accessibility tests cannot run here, or None when they can."""
    if not os.path.exists(AT_SPI_LAUNCHER):
        return "at-spi2-core is not installed"
    if not shutil.which("dbus-daemon"):
        return "dbus-daemon is not installed"
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError):
        return "python3-pyatspi is not installed"
    return None


class A11ySession(Session):
    def __init__(self, **kw):
        self.bus_address = None
        super().__init__(**kw)

    def _setup(self):
        # The buses come after the display (the launcher wants it), before the program.
        start_program = self.start_program
        self.start_program = False
        super()._setup()
        self._start_buses()
        self.start_program = start_program
        if start_program:
            self.start()

    def _start_buses(self):
        read_fd, write_fd = os.pipe()
        try:
            proc = self._spawn("dbus-daemon", [_which("dbus-daemon"), "--session", "--nofork",
                                               "--print-address=%d" % write_fd],
                               self.tool_env(), pass_fds=(write_fd,))
            self._helpers.append(("dbus-daemon", proc))
            os.close(write_fd)
            write_fd = None
            self.bus_address = read_line(proc, read_fd, 15, "dbus-daemon gave no address",
                                         "dbus-daemon closed its address pipe")
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        launcher = self._spawn("at-spi-bus-launcher",
                               [AT_SPI_LAUNCHER, "--launch-immediately"], self.tool_env())
        self._helpers.append(("at-spi-bus-launcher", launcher))
        wait_until(lambda: self._check_helpers() or self.bus_has_name("org.a11y.Bus"), 15,
                   "the accessibility bus launcher to take its name")
        # The reader in this process uses the same buses and display.
        for name, value in self.tool_env().items():
            if name in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR"):
                os.environ[name] = value

    def tool_env(self, with_display=True):
        env = super().tool_env(with_display)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address or "disabled:"
        return env

    def program_env(self):
        env = super().program_env()
        env.pop("QT_ACCESSIBILITY", None)
        env.pop("NO_AT_BRIDGE", None)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return env


def desktop_app(name="Pupix2", timeout=15):
    """The program's application object on the accessibility bus."""
    import pyatspi

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    return wait_until(find, timeout, "%s on the accessibility bus" % name, interval=0.2)


def walk(node):
    """Every object under node, node first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def dump(node, depth=0):
    """The tree as indented lines of role, name, description and states, for messages."""
    lines = ["%s%s %r %r" % ("  " * depth, node.getRoleName(), node.name, node.description)]
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            lines.extend(dump(child, depth + 1))
    return lines
