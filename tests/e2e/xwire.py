"""A tiny X11 protocol client on the standard library alone.

The stock X tools cover most of what the end-to-end tests need, but two things
they cannot do: record window events as they happen (so a test sees where a
window was when it was mapped, however soon the program moves it afterwards),
and read the clipboard.  This module speaks just enough of the core protocol
for that, over the server's local socket.
"""

import array
import os
import socket
import struct
import sys
import threading
import time

# Core protocol numbers used below.
_REQ_CREATE_WINDOW = 1
_REQ_CHANGE_WINDOW_ATTRIBUTES = 2
_REQ_DESTROY_WINDOW = 4
_REQ_MAP_WINDOW = 8
_REQ_INTERN_ATOM = 16
_REQ_GET_PROPERTY = 20
_REQ_GET_SELECTION_OWNER = 23
_REQ_CONVERT_SELECTION = 24
_REQ_SEND_EVENT = 25
_REQ_WARP_POINTER = 41
_REQ_GET_INPUT_FOCUS = 43
_REQ_GET_IMAGE = 73

_EV_CREATE_NOTIFY = 16
_EV_DESTROY_NOTIFY = 17
_EV_UNMAP_NOTIFY = 18
_EV_MAP_NOTIFY = 19
_EV_REPARENT_NOTIFY = 21
_EV_CONFIGURE_NOTIFY = 22
_EV_PROPERTY_NOTIFY = 28
_EV_SELECTION_NOTIFY = 31

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
PROPERTY_CHANGE_MASK = 1 << 22

_CW_BACK_PIXEL = 1 << 1
_CW_OVERRIDE_REDIRECT = 1 << 9
_CW_EVENT_MASK = 1 << 11


class XError(Exception):
    pass


def _pad4(n):
    return (4 - n % 4) % 4


def _cookie(auth_file, number):
    """(name, data) of the first entry in an Xauthority file for a local
    display of that number, or for any display; empty when none is there."""
    with open(auth_file, "rb") as f:
        blob = f.read()
    at = 0

    def field():
        nonlocal at
        length, = struct.unpack_from(">H", blob, at)
        at += 2 + length
        return blob[at - length:at]
    while at + 2 <= len(blob):
        family, = struct.unpack_from(">H", blob, at)
        at += 2
        _, entry_number, name, data = field(), field(), field(), field()
        if family in (256, 65535) and entry_number in (b"", number.encode()):
            return name, data
    return b"", b""


class Connection:
    """One synchronous connection to a display such as ':3'."""

    def __init__(self, display, auth_file=None):
        number = display.split(":", 1)[1].split(".", 1)[0]
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(10)
        path = "/tmp/.X11-unix/X" + number
        try:
            # The server's abstract socket first, as libxcb does: the file in
            # /tmp/.X11-unix may be removed by another server starting up.
            self._sock.connect("\0" + path)
        except OSError:
            self._sock.connect(path)
        self._seq = 0
        self._pending_events = []
        self._handshake(_cookie(auth_file, number) if auth_file else (b"", b""))

    def close(self):
        try:
            self._sock.close()
        except OSError:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- wire -----------------------------------------------------------------

    def _recv_exact(self, n):
        chunks = []
        while n:
            chunk = self._sock.recv(n)
            if not chunk:
                raise XError("X server closed the connection")
            chunks.append(chunk)
            n -= len(chunk)
        return b"".join(chunks)

    def _handshake(self, auth):
        # Little-endian, protocol 11.0; Xvfb started by the harness accepts
        # local clients without authorisation.
        name, data = auth
        self._sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, len(name), len(data))
                           + name + b"\0" * _pad4(len(name)) + data + b"\0" * _pad4(len(data)))
        head = self._recv_exact(8)
        status, _, _, _, length = struct.unpack("<BBHHH", head)
        body = self._recv_exact(length * 4)
        if status != 1:
            reason = body[: head[1]].decode("latin-1", "replace")
            raise XError("X connection refused: " + reason)
        (self._id_base, self._id_mask) = struct.unpack_from("<II", body, 4)
        vendor_len, = struct.unpack_from("<H", body, 16)
        n_formats = body[21]
        offset = 32 + vendor_len + _pad4(vendor_len) + 8 * n_formats
        self.root, = struct.unpack_from("<I", body, offset)
        self._next_id = 1

    def new_id(self):
        rid = self._id_base | (self._next_id & self._id_mask)
        self._next_id += 1
        return rid

    def _send(self, opcode, data1, payload):
        payload += b"\0" * _pad4(len(payload))
        self._sock.sendall(struct.pack("<BBH", opcode, data1, 1 + len(payload) // 4) + payload)
        self._seq = (self._seq + 1) & 0xFFFF
        return self._seq

    def _read_packet(self):
        packet = self._recv_exact(32)
        if packet[0] == 1:
            extra, = struct.unpack_from("<I", packet, 4)
            packet += self._recv_exact(extra * 4)
        return packet

    def _reply(self, seq):
        while True:
            packet = self._read_packet()
            kind = packet[0]
            if kind == 0:
                code, = struct.unpack_from("<B", packet, 1)
                err_seq, = struct.unpack_from("<H", packet, 2)
                if err_seq == seq:
                    raise XError("X error %d on request %d" % (code, seq))
                continue
            if kind == 1:
                reply_seq, = struct.unpack_from("<H", packet, 2)
                if reply_seq == seq:
                    return packet
                continue
            self._pending_events.append(packet)

    def next_event(self, timeout):
        """The next event packet, or None when none arrives within timeout."""
        if self._pending_events:
            return self._pending_events.pop(0)
        self._sock.settimeout(timeout)
        try:
            first = self._sock.recv(1, socket.MSG_PEEK)
        except socket.timeout:
            return None
        finally:
            self._sock.settimeout(10)
        if not first:
            raise XError("X server closed the connection")
        packet = self._read_packet()
        if packet[0] in (0, 1):
            return self.next_event(timeout)
        return packet

    # -- requests -------------------------------------------------------------

    def sync(self):
        """Round trip: every request sent before has been processed."""
        self._reply(self._send(_REQ_GET_INPUT_FOCUS, 0, b""))

    def intern_atom(self, name, only_if_exists=False):
        raw = name.encode("latin-1")
        reply = self._reply(self._send(_REQ_INTERN_ATOM, int(only_if_exists),
                                       struct.pack("<Hxx", len(raw)) + raw))
        return struct.unpack_from("<I", reply, 8)[0]

    def select_input(self, window, mask):
        self._send(_REQ_CHANGE_WINDOW_ATTRIBUTES, 0,
                   struct.pack("<III", window, _CW_EVENT_MASK, mask))
        self.sync()

    def create_window(self):
        """An unmapped 1 x 1 input-output window, used as a requestor."""
        wid = self.new_id()
        # depth and visual copied from the parent (0), class InputOutput (1)
        self._send(_REQ_CREATE_WINDOW, 0,
                   struct.pack("<IIhhHHHHII", wid, self.root, -10, -10, 1, 1, 0, 1, 0, 0))
        self.sync()
        return wid

    def show_cover(self, x, y, width, height, pixel):
        """Maps a window of one solid colour (0xRRGGBB) over an area of the
        screen, out of any window manager's hands; destroy_window() uncovers it."""
        wid = self.new_id()
        self._send(_REQ_CREATE_WINDOW, 0,
                   struct.pack("<IIhhHHHHIIII", wid, self.root, x, y, width, height, 0, 1, 0,
                               _CW_BACK_PIXEL | _CW_OVERRIDE_REDIRECT, pixel, 1))
        self._send(_REQ_MAP_WINDOW, 0, struct.pack("<I", wid))
        self.sync()
        return wid

    def destroy_window(self, wid):
        self._send(_REQ_DESTROY_WINDOW, 0, struct.pack("<I", wid))
        self.sync()

    def selection_owner(self, selection):
        atom = self.intern_atom(selection)
        reply = self._reply(self._send(_REQ_GET_SELECTION_OWNER, 0, struct.pack("<I", atom)))
        return struct.unpack_from("<I", reply, 8)[0]

    def get_property(self, window, prop, delete=False):
        """(type atom, format, bytes) of a property, read whole."""
        reply = self._reply(self._send(_REQ_GET_PROPERTY, int(delete),
                                       struct.pack("<IIIII", window, prop, 0, 0, 0x1000000)))
        fmt = reply[1]
        prop_type, _, n_items = struct.unpack_from("<III", reply, 8)
        size = n_items * (fmt // 8)
        return prop_type, fmt, bytes(reply[32:32 + size])

    def windows_of(self, window, prop):
        """The window ids a property holds, such as the root's _NET_CLIENT_LIST_STACKING
        (bottom first)."""
        _, fmt, data = self.get_property(window, self.intern_atom(prop))
        return list(struct.unpack("<%dI" % (len(data) // 4), data)) if fmt == 32 else []

    def ask_window_manager(self, window, message_type, *words):
        """Sends the root a 32-bit ClientMessage about window, the way a program
        asks the window manager for a change (_NET_WM_STATE, _NET_ACTIVE_WINDOW)."""
        event = struct.pack("<BBHII5I", 33, 32, 0, window, self.intern_atom(message_type),
                            *(list(words) + [0] * (5 - len(words))))
        self._send(_REQ_SEND_EVENT, 0,
                   struct.pack("<II", self.root,
                               SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK) + event)
        self.sync()

    def get_image(self, x, y, width, height, drawable=None):
        """An Image of an area of a drawable (the root by default, which shows
        every window as it appears on the screen).

        Only for the 24-bit TrueColor screens that Xvfb gives (32 bits per
        pixel, blue in the low byte).  A small area comes back in well under a
        millisecond, so a test can poll a window's pixels frame by frame."""
        reply = self._reply(self._send(_REQ_GET_IMAGE, 2,   # ZPixmap
                                       struct.pack("<IhhHHI", drawable or self.root,
                                                   x, y, width, height, 0xFFFFFFFF)))
        data = bytearray(reply[32:32 + width * height * 4])
        if len(data) != width * height * 4:
            raise XError("GetImage gave %d bytes for %dx%d" % (len(data), width, height))
        data[3::4] = bytes(width * height)    # the unused byte is not a colour
        return Image(width, height, bytes(data))

    def warp_pointer(self, x, y):
        """Moves the pointer to (x, y) on the screen, as xdotool mousemove does
        (no motion events reach the windows it crosses)."""
        self._send(_REQ_WARP_POINTER, 0,
                   struct.pack("<IIhhHHhh", 0, self.root, 0, 0, 0, 0, x, y))
        self.sync()

    def read_selection_text(self, selection="CLIPBOARD", timeout=5.0):
        """The text that the owner of a selection hands out as UTF8_STRING.

        Returns None when the selection has no owner or the owner refuses.
        """
        if not self.selection_owner(selection):
            return None
        requestor = self.create_window()
        try:
            sel_atom = self.intern_atom(selection)
            target = self.intern_atom("UTF8_STRING")
            prop = self.intern_atom("PUPIX2_E2E_SELECTION")
            self._send(_REQ_CONVERT_SELECTION, 0,
                       struct.pack("<IIIII", requestor, sel_atom, target, prop, 0))
            deadline = time.monotonic() + timeout
            while True:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise XError("no answer from the owner of " + selection)
                event = self.next_event(left)
                if event is None or (event[0] & 0x7F) != _EV_SELECTION_NOTIFY:
                    continue
                got_prop, = struct.unpack_from("<I", event, 20)
                if got_prop == 0:
                    return None
                _, _, data = self.get_property(requestor, prop, delete=True)
                return data.decode("utf-8", "replace")
        finally:
            self.destroy_window(requestor)


class Image:
    """Pixels from GetImage: 4 bytes a pixel, blue, green, red, zero.  Two
    images are equal when their pixels are."""

    __slots__ = ("width", "height", "data")

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        """(r, g, b) of one pixel, (0, 0) being the area's top-left."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def _words(self):
        words = array.array("I")
        words.frombytes(self.data)
        if sys.byteorder == "big":
            words.byteswap()
        return words

    def points(self, rgb):
        """[(x, y)] of every pixel of colour rgb, row by row."""
        word = rgb[0] << 16 | rgb[1] << 8 | rgb[2]
        return [(i % self.width, i // self.width)
                for i, w in enumerate(self._words()) if w == word]

    def __eq__(self, other):
        return isinstance(other, Image) and (self.width, self.height, self.data) == \
            (other.width, other.height, other.data)

    def __hash__(self):
        return hash((self.width, self.height, self.data))


class WindowEvent:
    """A structure event on a child of the root window."""

    __slots__ = ("kind", "window", "x", "y", "width", "height", "time")

    def __init__(self, kind, window, x=None, y=None, width=None, height=None):
        self.kind = kind
        self.window = window
        self.x, self.y, self.width, self.height = x, y, width, height
        self.time = time.monotonic()

    def __repr__(self):
        if self.x is None:
            return "%s(0x%x)" % (self.kind, self.window)
        return "%s(0x%x, %d, %d, %dx%d)" % (self.kind, self.window, self.x, self.y,
                                            self.width, self.height)


class RootRecorder:
    """Records creation, moves, resizes, maps and unmaps of top-level windows.

    Without a window manager the program's windows are children of the root,
    so this sees the exact place each window had when it was mapped, however
    soon the program moves it afterwards.  Under a window manager it sees the
    frames instead.
    """

    def __init__(self, display):
        self._conn = Connection(display)
        self._conn.select_input(self._conn.root, SUBSTRUCTURE_NOTIFY_MASK)
        self._events = []
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, name="x-root-recorder", daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.is_set():
            try:
                packet = self._conn.next_event(0.1)
            except (OSError, XError):
                return
            if packet is not None:
                event = self._decode(packet)
                if event is not None:
                    with self._lock:
                        self._events.append(event)

    @staticmethod
    def _decode(p):
        code = p[0] & 0x7F
        if code == _EV_CREATE_NOTIFY:
            _, window, x, y, w, h = struct.unpack_from("<IIhhHH", p, 4)
            return WindowEvent("create", window, x, y, w, h)
        if code == _EV_CONFIGURE_NOTIFY:
            _, window, _, x, y, w, h = struct.unpack_from("<IIIhhHH", p, 4)
            return WindowEvent("configure", window, x, y, w, h)
        if code == _EV_MAP_NOTIFY:
            _, window = struct.unpack_from("<II", p, 4)
            return WindowEvent("map", window)
        if code == _EV_UNMAP_NOTIFY:
            _, window = struct.unpack_from("<II", p, 4)
            return WindowEvent("unmap", window)
        if code == _EV_DESTROY_NOTIFY:
            _, window = struct.unpack_from("<II", p, 4)
            return WindowEvent("destroy", window)
        if code == _EV_REPARENT_NOTIFY:
            _, window = struct.unpack_from("<II", p, 4)
            return WindowEvent("reparent", window)
        return None

    def events(self, window=None):
        with self._lock:
            return [e for e in self._events if window is None or e.window == window]

    def count(self):
        with self._lock:
            return len(self._events)

    def geometry_when_mapped(self, window, since=0):
        """(x, y, w, h) the window had when it was first mapped, or None.

        since: index of the first event to look at (window ids can be reused
        by a later client)."""
        geometry = None
        for e in self.events()[since:]:
            if e.window != window:
                continue
            if e.kind in ("create", "configure"):
                geometry = (e.x, e.y, e.width, e.height)
            elif e.kind == "map":
                return geometry
        return None

    def close(self):
        self._stop.set()
        self._thread.join(5)
        self._conn.close()
