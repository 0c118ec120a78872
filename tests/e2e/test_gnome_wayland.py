"""The program under GNOME Shell on Wayland (the program on XWayland), with
the AppIndicator extension as its tray and the settings kept between runs:
the eyes stay out of the taskbar, a double click on an eye shows the panel,
its right button opens the popup menu and a drag moves it; every start shows every window
where the run before left it and stores the same numbers, a panel stored
hidden stays off the screen however late the shell maps it, and hiding the
panel and bringing it back from the tray leaves it in place.  Clicks go
through Mutter's remote desktop interface; the tray icon is activated the way
the shell's top bar does it, over the bus."""

import os
import re
import shutil
import signal
import subprocess
import time
import unittest
from pathlib import Path

from harness import PANEL_TITLE, WaitTimeout, build_reg, parse_reg, wait_until
from test_panel import CLIENT_SIZE, HIDE_BUTTON, centre
from wayland_desktops import DEADLINE, SCREEN, GnomeDesktop

try:
    from gi.repository import Gio, GLib
    from test_gnome_pointer import RemotePointer
except ImportError:
    Gio = None

APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
# Saves the screen as the shell shows it, for PUPIX2_DESKTOP_SCREENSHOTS.
SCREENSHOT_EXTENSION = (Path(__file__).resolve().parent / "gnome-shell"
                        / "pupix2-test-screenshot@kavrel.org")
SCREENSHOT_NAME = "org.kavrel.Pupix2.TestScreenshot"
WATCHER = "org.kde.StatusNotifierWatcher"
PLACES = (("MainForm", "left", "top"), ("LeftEye", "left", "top"), ("RightEye", "left", "top"))
# The panel low enough that GNOME's top bar never pushes it down.
SETTINGS = {"MainForm": {"vis": 0, "pea": 1, "left": 500, "top": 300}}
PLACE_SLACK = 2
WATCH, WATCH_EVERY = 3.0, 0.05
# How long a click on the hide button may take to hide the panel before it is clicked again.
CLICK_AGAIN_AFTER = 2.0
BTN_LEFT, BTN_RIGHT = 0x110, 0x111
KEY_ENTER = 28
# A first run's eye: width 40, height 30; its centre from the window's corner.
EYE_CENTRE = (20, 15)
DRAG = (100, 200)


class Program:
    """The real pupix2 on the desktop, started as often as asked with the
    settings the run before left."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.settings_path = desktop.folder / "config" / "Kavrel" / "Pupix2.reg"
        self.process = None

    def write_settings(self, text):
        self.settings_path.parent.mkdir(parents=True, exist_ok=True)
        self.settings_path.write_text(text)

    def settings_text(self):
        return self.settings_path.read_text()

    def stored_places(self):
        saved = parse_reg(self.settings_text())
        return {section: (int(saved[section][x]), int(saved[section][y]))
                for section, x, y in PLACES}

    def start(self):
        env = dict(self.desktop.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="0",
                   NO_AT_BRIDGE="1")
        self.process = self.desktop.spawn([os.environ["PUPIX2_BIN"]], env,
                                          stdin=subprocess.DEVNULL,
                                          stdout=self.desktop.log_file("pupix2.log"),
                                          stderr=subprocess.STDOUT)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(DEADLINE)

    def x(self, argv):
        return subprocess.run(argv, env=self.desktop.env, capture_output=True, text=True,
                              timeout=10).stdout

    def shown(self, title):
        ids = self.x(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title]).split()
        return int(ids[0]) if ids else None

    def wait_shown(self, title):
        def found():
            if self.process.poll() is not None:
                raise AssertionError("pupix2 ended with %s" % self.process.returncode)
            return self.shown(title)
        return wait_until(found, DEADLINE, "the window %s" % title)

    def place(self, window):
        out = self.x(["xwininfo", "-id", str(window)])
        return tuple(int(re.search(r"^\s*%s:\s*(-?\d+)" % name, out, re.M).group(1))
                     for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                  "Width", "Height"))


@unittest.skipUnless(shutil.which("gnome-shell") and Gio and os.environ.get("PUPIX2_BIN")
                     and shutil.which("xdotool")
                     and os.path.isdir("/usr/share/gnome-shell/extensions/" + APPINDICATOR),
                     "needs gnome-shell, its AppIndicator extension, python3-gi, xdotool "
                     "and pupix2")
class GnomeWaylandTest(unittest.TestCase):

    def setUp(self):
        self.desktop = GnomeDesktop(extensions=[SCREENSHOT_EXTENSION],
                                    system_extensions=[APPINDICATOR])
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        wait_until(lambda: self.desktop.has_name(WATCHER), DEADLINE, "the extension's watcher")
        self.pointer = RemotePointer(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        self.addCleanup(self.pointer.close)
        # The shell opens its overview once started; the overview takes every click.
        wait_until(lambda: self.overview() is True, DEADLINE, "the overview at start-up")
        self.shell_property("Set", GLib.Variant("(ssv)", ("org.gnome.Shell", "OverviewActive",
                                                          GLib.Variant("b", False))))
        wait_until(lambda: self.overview() is False, DEADLINE, "the overview to close")
        # From the bottom right corner, clear of the shell's hot corner.
        self.pointer.move_by(2 * SCREEN[0], 2 * SCREEN[1])
        self.at = (SCREEN[0] - 1, SCREEN[1] - 1)
        self.program = Program(self.desktop)
        self.program.write_settings(build_reg(SETTINGS))

    def shell_property(self, method, args):
        reply = self.pointer.bus.call_sync("org.gnome.Shell", "/org/gnome/Shell",
                                           "org.freedesktop.DBus.Properties", method, args, None,
                                           Gio.DBusCallFlags.NONE, 10000, None)
        return reply.unpack() if reply else None

    def overview(self):
        return self.shell_property("Get", GLib.Variant("(ss)", ("org.gnome.Shell",
                                                                "OverviewActive")))[0]

    def start_anew(self, vis):
        text = re.sub(r'^"vis"="[^"]*"', '"vis"="%d"' % vis, self.program.settings_text(),
                      flags=re.M | re.I)
        self.program.write_settings(text)
        before = self.program.stored_places() if "LeftEye" in text else None
        self.program.start()
        left, right = (self.program.wait_shown(t) for t in ("LeftEye", "RightEye"))

        def docked():
            lg, rg = self.program.place(left), self.program.place(right)
            return rg[0] == lg[0] + lg[2] and rg[1] == lg[1]
        wait_until(docked, DEADLINE, "the right eye docked to the left")
        return before, {"LeftEye": left, "RightEye": right}

    def assert_near(self, shown, stored, what):
        self.assertTrue(all(abs(a - b) <= PLACE_SLACK for a, b in zip(shown, stored)),
                        "%s shows at %s, left at %s" % (what, shown, stored))

    def assert_panel_stays_hidden(self):
        seen = []
        end = time.monotonic() + WATCH
        while time.monotonic() < end:
            seen.append(bool(self.program.shown(PANEL_TITLE)))
            time.sleep(WATCH_EVERY)
        after_start = seen[seen.index(False):] if False in seen else seen
        self.assertFalse(any(a and b for a, b in zip(after_start, after_start[1:])),
                         "the hidden panel came up and stayed: %s" % seen)
        self.assertFalse(any(seen[-int(1.0 / WATCH_EVERY):]),
                         "the hidden panel is on the screen: %s" % seen)

    def session_call(self, method, args):
        self.pointer._call(self.pointer.session, "org.gnome.Mutter.RemoteDesktop.Session",
                           method, args)

    def arrive(self, point):
        self.pointer.move_by(point[0] - self.at[0], point[1] - self.at[1])
        self.at = point
        # A press sent before XWayland has the pointer over the window goes elsewhere.
        wait_until(lambda: self.program.x(["xdotool", "getmouselocation"]).startswith(
            "x:%d y:%d " % point), DEADLINE, "the pointer at %s" % (point,))

    def button(self, pressed, button=BTN_LEFT):
        self.session_call("NotifyPointerButton", GLib.Variant("(ib)", (button, pressed)))

    def click(self, point, times=1, button=BTN_LEFT):
        self.arrive(point)
        for _ in range(times):
            self.button(True, button)
            self.button(False, button)

    def eye_centre(self, window):
        x, y = self.program.place(window)[:2]
        return x + EYE_CENTRE[0], y + EYE_CENTRE[1]

    def menus(self):
        """The program's popup menus shown: override-redirect windows of a menu's size."""
        found = []
        for line in self.program.x(["xwininfo", "-root", "-children"]).splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            info = self.program.x(["xwininfo", "-id", line.split()[0]])
            if "IsViewable" in info and "Override Redirect State: yes" in info:
                w = int(info.split("Width:")[1].split()[0])
                h = int(info.split("Height:")[1].split()[0])
                if w > 40 and h > 40:
                    found.append(line.split()[0])
        return found

    def hide_panel(self, panel):
        x, y, w, h = self.program.place(panel)
        cx, cy = centre(HIDE_BUTTON)
        button = (x + w - CLIENT_SIZE[0] + cx, y + h - CLIENT_SIZE[1] + cy)
        # The shell now and then sends no press at all to a window mapped again under a pointer
        # that has not moved since (the program's log shows none): as a person would, the
        # pointer moves off the button and back and clicks again, until the deadline.
        end = time.monotonic() + DEADLINE
        while True:
            self.click(button)
            try:
                wait_until(lambda: not self.program.shown(PANEL_TITLE),
                           min(CLICK_AGAIN_AFTER, max(0.1, end - time.monotonic())),
                           "the hide button to hide the panel")
                return
            except WaitTimeout:
                if time.monotonic() >= end:
                    raise
                self.arrive((button[0] + 1, button[1]))

    def activate_tray_icon(self):
        """Activates the program's StatusNotifierItem, as a click on its icon
        in the top bar does."""
        bus = self.pointer.bus

        def registered():
            reply = bus.call_sync(WATCHER, "/StatusNotifierWatcher",
                                  "org.freedesktop.DBus.Properties", "Get",
                                  GLib.Variant("(ss)", (WATCHER,
                                                        "RegisteredStatusNotifierItems")),
                                  None, Gio.DBusCallFlags.NONE, 10000, None)
            return reply.unpack()[0]
        item = wait_until(registered, DEADLINE, "the tray icon registered with the watcher")[0]
        # This watcher lists ":1.34@/StatusNotifierItem"; others "service/path".
        service, _, path = item.partition("@") if "@" in item else item.partition("/")

        def activated():
            # Listed as soon as it asks, the item may not answer yet.
            try:
                bus.call_sync(service, "/" + path.lstrip("/") if path else "/StatusNotifierItem",
                              "org.kde.StatusNotifierItem", "Activate",
                              GLib.Variant("(ii)", (0, 0)), None, Gio.DBusCallFlags.NONE, 10000,
                              None)
                return True
            except GLib.Error as error:
                self.last_error = error
                return False
        wait_until(activated, DEADLINE, "the tray icon to take the activation")

    def test_starts_keep_every_place_and_a_hidden_panel_stays_hidden(self):
        for vis in (0, 0, 0, 1, 1, 1):
            with self.subTest(vis=vis):
                before, shown = self.start_anew(vis)
                if vis:
                    shown["MainForm"] = self.program.wait_shown(PANEL_TITLE)
                else:
                    self.assert_panel_stays_hidden()
                if before:
                    for section, window in shown.items():
                        self.assert_near(self.program.place(window)[:2], before[section],
                                         section)
                self.assertEqual(self.program.stop(), 0)
                if before:
                    self.assertEqual(self.program.stored_places(), before)

    def test_eye_windows(self):
        _, eyes = self.start_anew(0)
        left, right = eyes["LeftEye"], eyes["RightEye"]
        with self.subTest(check="eyes are in no taskbar"):
            for window in (left, right):
                state = self.program.x(["xprop", "-id", str(window), "_NET_WM_STATE"])
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
                self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)
        with self.subTest(check="a double click on an eye shows the panel"):
            place = self.program.place(left)[:2]
            self.click(self.eye_centre(left), times=2)
            self.hide_panel(self.program.wait_shown(PANEL_TITLE))
            self.assertEqual(self.program.place(left)[:2], place)
        with self.subTest(check="an eye's right button opens the popup menu"):
            before = set(self.menus())
            self.click(self.eye_centre(left), button=BTN_RIGHT)
            wait_until(lambda: set(self.menus()) - before, DEADLINE, "the popup menu")
            # No X11 window has the keyboard here: a click on the other eye closes the menu.
            self.click(self.eye_centre(right))
            wait_until(lambda: not set(self.menus()) - before, DEADLINE, "the menu to close")
        with self.subTest(check="a drag moves the eye by the pointer's travel"):
            x, y = self.program.place(left)[:2]
            self.arrive(self.eye_centre(left))
            self.button(True)
            try:
                # Each step once the eye has followed the one before: motion sent
                # while the shell takes the move over would reach nobody.
                for step in range(1, 11):
                    self.pointer.move_by(DRAG[0] // 10, DRAG[1] // 10)
                    target = (x + step * DRAG[0] // 10, y + step * DRAG[1] // 10)
                    wait_until(lambda: self.program.place(left)[:2] == target, DEADLINE,
                               "the eye at %s (at %s)" % (target, self.program.place(left)[:2]))
            finally:
                self.button(False)
            self.at = (self.at[0] + DRAG[0], self.at[1] + DRAG[1])
            self.assertEqual(self.program.place(left)[:2], (x + DRAG[0], y + DRAG[1]))

    def test_hide_and_show_from_the_tray_keep_the_panel_in_place(self):
        self.start_anew(1)
        panel = self.program.wait_shown(PANEL_TITLE)
        place = self.program.place(panel)[:2]
        self.assert_near(place, (SETTINGS["MainForm"]["left"], SETTINGS["MainForm"]["top"]),
                         "the panel")
        for cycle in range(1, 4):
            self.hide_panel(panel)
            self.activate_tray_icon()
            panel = self.program.wait_shown(PANEL_TITLE)
            wait_until(lambda: self.program.place(panel)[:2] == place, DEADLINE,
                       "the panel back at %s (cycle %d, at %s)"
                       % (place, cycle, self.program.place(panel)[:2]))
        # Shown from the tray, the panel has the keyboard: Enter presses its default
        # button, which hides it. The remote desktop session may drop its first key.
        end = time.monotonic() + DEADLINE
        while True:
            for pressed in (True, False):
                self.session_call("NotifyKeyboardKeycode",
                                  GLib.Variant("(ub)", (KEY_ENTER, pressed)))
            try:
                wait_until(lambda: not self.program.shown(PANEL_TITLE),
                           min(CLICK_AGAIN_AFTER, max(0.1, end - time.monotonic())),
                           "Enter on the panel shown from the tray to hide it")
                break
            except WaitTimeout:
                if time.monotonic() >= end:
                    raise
        shots = os.environ.get("PUPIX2_DESKTOP_SCREENSHOTS")
        if shots:
            # The eyes, the panel at its place and the tray icon in the top bar.
            wait_until(lambda: self.desktop.has_name(SCREENSHOT_NAME), DEADLINE,
                       "the screenshot extension")
            self.pointer.bus.call_sync(SCREENSHOT_NAME, "/org/kavrel/Pupix2/TestScreenshot",
                                       SCREENSHOT_NAME, "Save",
                                       GLib.Variant("(s)", (os.path.join(shots,
                                                                         "gnome-wayland.png"),)),
                                       None, Gio.DBusCallFlags.NONE, 10000, None)
        self.assertEqual(self.program.stop(), 0)
        self.assertEqual(self.program.stored_places()["MainForm"], place)


if __name__ == "__main__":
    unittest.main()
