"""The pointer source under GNOME Shell on Wayland, with our extension
installed and enabled, and pointer motion injected through Mutter's remote
desktop interface. The source is read through pointerprobe, and through the
real program's pupils."""

import os
import shutil
import unittest
from pathlib import Path

from harness import wait_until
from wayland_desktops import DEADLINE, SCREEN, Eyes, GnomeDesktop, Lines

try:
    from gi.repository import Gio, GLib
except ImportError:
    Gio = None

PROBE = os.environ.get("PUPIX2_POINTERPROBE", "")
REPO = Path(__file__).resolve().parents[2]
UUID = "pupix2-pointer@kavrel.org"
BUS_NAME = "org.kavrel.Pupix2.Pointer"
EXTENSION = REPO / "resources" / "gnome-shell" / "43" / UUID


class RemotePointer:
    """Relative pointer motion through Mutter's remote desktop session, which
    lives as long as this connection holds it."""

    def __init__(self, address):
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.session = self._call("/org/gnome/Mutter/RemoteDesktop",
                                  "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", "Start")

    def _call(self, path, interface, method, args=None):
        reply = self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                                   args, None, Gio.DBusCallFlags.NONE, 10000, None)
        return reply.unpack() if reply else None

    def move_by(self, dx, dy):
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session",
                   "NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))

    def close(self):
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", "Stop")
        self.bus.close_sync(None)


@unittest.skipUnless(shutil.which("gnome-shell") and Gio and PROBE,
                     "needs gnome-shell, python3-gi and the built test client")
class GnomePointerTest(unittest.TestCase):

    def setUp(self):
        self.desktop = GnomeDesktop(extensions=[EXTENSION])
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        wait_until(lambda: self.desktop.has_name(BUS_NAME), DEADLINE, "the extension on the bus")
        self.pointer = RemotePointer(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        self.addCleanup(self.pointer.close)

    def extensions(self, method):
        Gio.DBusConnection.call_sync(
            self.pointer.bus, "org.gnome.Shell", "/org/gnome/Shell",
            "org.gnome.Shell.Extensions", method, GLib.Variant("(s)", (UUID,)), None,
            Gio.DBusCallFlags.NONE, 10000, None)

    def test_pointer_followed_and_taken_up_again_after_the_extension_returns(self):
        # From the bottom right corner: the shell's hot corner at the top left
        # holds back motion along its edges.
        right, bottom = SCREEN[0] - 1, SCREEN[1] - 1
        self.pointer.move_by(2 * SCREEN[0], 2 * SCREEN[1])
        probe = self.desktop.spawn([PROBE], self.desktop.env)
        out = Lines(probe.stdout)
        out.wait_for("at %d %d" % (right, bottom))

        self.pointer.move_by(300 - right, 200 - bottom)
        out.wait_for("at 300 200")
        for _ in range(5):
            self.pointer.move_by(10, 10)
        out.wait_for("at 350 250")
        self.pointer.move_by(-2 * SCREEN[0], 0)
        out.wait_for("at 0 250")

        # Disabled and enabled again: the program takes the extension up again.
        self.extensions("DisableExtension")
        wait_until(lambda: not self.desktop.has_name(BUS_NAME), DEADLINE, "the extension gone")
        self.extensions("EnableExtension")
        self.pointer.move_by(100, 0)
        out.wait_for("at 100 250")

    @unittest.skipUnless(shutil.which("xdotool") and shutil.which("xwininfo")
                         and os.environ.get("PUPIX2_BIN"), "needs xdotool, xwininfo and pupix2")
    def test_pupils_follow_and_again_after_the_extension_returns(self):
        # From the bottom right corner, clear of the hot corner (see above).
        self.pointer.move_by(2 * SCREEN[0], 2 * SCREEN[1])
        eyes = Eyes(self.desktop)
        place = (SCREEN[0] - 1, SCREEN[1] - 1)
        eyes.wait_looking_toward(place, "the first place")

        # Places away from the eyes and the panel, each on another side of them.
        for x, y in [(1100, 100), (50, 700), (60, 40)]:
            self.pointer.move_by(x - place[0], y - place[1])
            place = (x, y)
            eyes.wait_looking_toward(place, "moved")

        self.extensions("DisableExtension")
        wait_until(lambda: not self.desktop.has_name(BUS_NAME), DEADLINE, "the extension gone")
        self.extensions("EnableExtension")
        wait_until(lambda: self.desktop.has_name(BUS_NAME), DEADLINE, "the extension back")
        self.pointer.move_by(1000, 600)
        eyes.wait_looking_toward((1060, 640), "after the extension returned")


if __name__ == "__main__":
    unittest.main()
