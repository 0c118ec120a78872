"""Real desktops for the end-to-end tests: a window manager, a tray host and,
where the desktop needs one, a private session bus, all on the Session's own
Xvfb display and stopped with it, newest first.  GNOME Shell runs on X11 as
window manager and compositor, its tray being Debian's AppIndicator extension
(a StatusNotifierItem host drawn in the shell's top bar)."""

import os
import subprocess

import xwire
from harness import Session, _which, read_line, wait_until
from wayland_desktops import SYSTEM_BUS_CONFIG

APPINDICATOR = "ubuntu-appindicators@ubuntu.com"

_REQ_QUERY_KEYMAP = 44

XFCE_PANEL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="false"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=640;y=1008"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="systray"/>
  </property>
</channel>
"""


class Desktop:
    """One kind of desktop: how to start it and what the program's tray is."""

    def __init__(self, name, wm, tray, bus, notifier_tray):
        self.name = name
        self.wm = wm                        # "openbox", "kwin", "xfwm4" or "gnome-shell"
        self.tray = tray                    # "trayer", "xfce4-panel" or "appindicator"
        self.bus = bus                      # a private session bus, else "disabled:"
        self.notifier_tray = notifier_tray  # the tray is a StatusNotifierItem host

    def __repr__(self):
        return self.name


OPENBOX = Desktop("openbox with trayer", "openbox", "trayer", False, False)
KWIN = Desktop("KWin with trayer", "kwin", "trayer", True, False)
XFCE = Desktop("xfwm4 with xfce4-panel", "xfwm4", "xfce4-panel", True, True)
GNOME_X11 = Desktop("GNOME Shell on X11 with AppIndicator", "gnome-shell", "appindicator",
                    True, True)
DESKTOPS = [OPENBOX, KWIN, XFCE, GNOME_X11]


def desktops_to_run():
    """DESKTOPS, or only those whose window managers PUPIX2_E2E_DESKTOPS names
    (PUPIX2_E2E_DESKTOPS=gnome-shell,kwin)."""
    only = os.environ.get("PUPIX2_E2E_DESKTOPS")
    return [d for d in DESKTOPS if not only or d.wm in only.split(",")]


class DesktopSession(Session):
    """A Session on a real desktop (see Desktop)."""

    def __init__(self, desktop, **kw):
        super().__init__(window_manager=False, tray=False, start_program=False, **kw)
        self.desktop = desktop
        self.bus_address = None
        self.system_bus_address = None

    def _setup(self):
        super()._setup()        # the display, the recorder and the settings file
        if self.desktop.bus:
            self._start_bus()
        {"openbox": self._start_openbox, "kwin": self._start_kwin,
         "xfwm4": self._start_xfwm4, "gnome-shell": self._start_gnome_shell}[self.desktop.wm]()
        if self.desktop.tray == "trayer":
            self._start_trayer()
        elif self.desktop.tray == "xfce4-panel":
            self._start_xfce_panel()
        self.start()

    def tool_env(self, with_display=True):
        env = super().tool_env(with_display)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address or "disabled:"
        if self.desktop.wm == "gnome-shell":
            env["GSETTINGS_BACKEND"] = "keyfile"
        return env

    # -- session bus -------------------------------------------------------------

    def _start_dbus_daemon(self, name, options):
        """Starts a dbus-daemon with `options` and returns the address it prints."""
        read_fd, write_fd = os.pipe()
        try:
            proc = self._spawn(name, [_which("dbus-daemon"), *options, "--nofork",
                                      "--print-address=%d" % write_fd],
                               self.tool_env(), pass_fds=(write_fd,))
            self._helpers.append((name, proc))
            os.close(write_fd)
            write_fd = None
            return read_line(proc, read_fd, 15, "%s gave no address" % name,
                             "%s closed its address pipe" % name)
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

    def _start_bus(self):
        self.bus_address = self._start_dbus_daemon(
            "dbus-daemon", ["--session", "--address=unix:path=%s" % (self.tmp / "bus")])
        # Services the bus starts (xfconfd, KDE's daemons) need the display.
        subprocess.run([_which("dbus-update-activation-environment"), "DISPLAY", "HOME",
                        "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                        "XDG_DATA_HOME", "LANG"],
                       env=self.tool_env(), check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- window managers and trays -------------------------------------------------

    def _start_kwin(self):
        # KWin snaps a moved window to nearby edges (the other eye's among
        # them); a drag is to land where the pointer went.
        (self.config_home / "kwinrc").write_text(
            "[Windows]\nBorderSnapZone=0\nWindowSnapZone=0\nCenterSnapZone=0\n")
        env = self.tool_env()
        env.update({"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0"})
        self._helpers.append(("kwin_x11", self._spawn("kwin_x11", [_which("kwin_x11")], env)))
        wait_until(self._wm_ready, 30, "KWin to manage the screen")

    def _start_xfwm4(self):
        self._helpers.append(("xfwm4", self._spawn(
            "xfwm4", [_which("xfwm4"), "--compositor=off"], self.tool_env())))
        wait_until(self._wm_ready, 30, "xfwm4 to manage the screen")

    def _start_xfce_panel(self):
        folder = self.config_home / "xfce4" / "xfconf" / "xfce-perchannel-xml"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "xfce4-panel.xml").write_text(XFCE_PANEL_XML)
        self._helpers.append(("xfce4-panel", self._spawn(
            "xfce4-panel", [_which("xfce4-panel")], self.tool_env())))
        wait_until(lambda: self._check_helpers() or self.selection_owner("_NET_SYSTEM_TRAY_S0"),
                   30, "xfce4-panel to own the system tray selection")
        wait_until(lambda: self._check_helpers() or
                   self.bus_has_name("org.kde.StatusNotifierWatcher"),
                   30, "xfce4-panel's StatusNotifierWatcher on the bus")

    def _start_gnome_shell(self):
        settings = self.config_home / "glib-2.0" / "settings"
        settings.mkdir(parents=True, exist_ok=True)
        (settings / "keyfile").write_text(
            "[org/gnome/shell]\nenabled-extensions=['%s']\ndisable-user-extensions=false\n"
            % APPINDICATOR)
        # The shell ends without a system bus; an empty stand-in will do.
        sockets = self.tmp / "system-bus"
        sockets.mkdir()
        config = self.tmp / "system-bus.conf"
        config.write_text(SYSTEM_BUS_CONFIG % sockets)
        self.system_bus_address = self._start_dbus_daemon("system-bus",
                                                          ["--config-file=%s" % config])
        env = dict(self.tool_env(), DBUS_SYSTEM_BUS_ADDRESS=self.system_bus_address)
        self._helpers.append(("gnome-shell", self._spawn(
            "gnome-shell", [_which("gnome-shell"), "--x11", "--replace"], env)))
        wait_until(self._wm_ready, 60, "GNOME Shell to manage the screen")
        wait_until(lambda: self._check_helpers() or
                   self.bus_has_name("org.kde.StatusNotifierWatcher"),
                   60, "the AppIndicator extension's StatusNotifierWatcher on the bus")
        # The shell opens its overview once it has started up, and the overview
        # would take every click: it is closed again once it has opened.
        wait_until(lambda: self._check_helpers() or self._overview("true"), 60,
                   "GNOME Shell's overview at start-up")
        wait_until(lambda: self._check_helpers() or self._overview("false", close=True), 30,
                   "GNOME Shell to leave its overview")

    def _overview(self, state, close=False):
        """Whether the shell's overview is open ("true") or not ("false")."""
        shell = ["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                 "/org/gnome/Shell", "--method"]
        property_of = ["org.gnome.Shell", "OverviewActive"]
        if close:
            subprocess.run(shell + ["org.freedesktop.DBus.Properties.Set"] + property_of
                           + ["<false>"], env=self.tool_env(), capture_output=True, timeout=10)
        out = subprocess.run(shell + ["org.freedesktop.DBus.Properties.Get"] + property_of,
                             env=self.tool_env(), capture_output=True, text=True,
                             timeout=10).stdout
        return state in out

    # -- what the tests look at --------------------------------------------------

    def window_property(self, window, name):
        return self._x(["xprop", "-id", str(window), name], check=False)

    def keys_down(self):
        """Key codes the X server holds down now."""
        with xwire.Connection(self.display) as conn:
            reply = conn._reply(conn._send(_REQ_QUERY_KEYMAP, 0, b""))
        bits = reply[8:40]
        return [i * 8 + b for i, byte in enumerate(bits) for b in range(8) if byte >> b & 1]

    def xdotool(self, *args):
        self._x(["xdotool"] + [str(a) for a in args])
