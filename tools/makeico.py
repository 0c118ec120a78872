#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file, each picture stored whole as PNG.

    makeico.py ICON PNG...
"""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    pictures = []
    for path in argv[2:]:
        with open(path, "rb") as file:
            data = file.read()
        pictures.append((png_size(data), data))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, bodies = b"", b""
    for (width, height), data in pictures:
        # 256 is written as 0, the format's one byte being too small for it.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        bodies += data
        offset += len(data)
    with open(argv[1], "wb") as file:
        file.write(header + entries + bodies)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
