#!/usr/bin/python3
"""Writes N distinct font faces into a folder, with a fontconfig file that
lists only that folder and the system's fonts.

usage: make_faces.py FOLDER N [SOURCE.ttf]

The source face (DejaVu Sans) is cut down to printable ASCII with fontTools and
renamed "Pupix Bench 00000"; every further face is that file with the number in
its names rewritten, which keeps every name the same length, so the copies take
a moment instead of a fontTools save each. FreeType and fontconfig do not check
table checksums. Prints the fontconfig file's path.
"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEMPLATE = "Pupix Bench 00000"


def template_bytes(source, path):
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["GPOS", "GSUB", "kern", "FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x7F))
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 21):
            record.string = TEMPLATE
        elif record.nameID in (6, 20):
            record.string = TEMPLATE.replace(" ", "")
        elif record.nameID in (2, 17):
            record.string = "Book"
    font.save(path)
    with open(path, "rb") as f:
        return f.read()


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    source = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    faces = os.path.join(folder, "faces")
    os.makedirs(faces, exist_ok=True)
    data = template_bytes(source, os.path.join(faces, "face00000.ttf"))
    spaced = [TEMPLATE.encode(e) for e in ("ascii", "utf-16-be")]
    packed = [TEMPLATE.replace(" ", "").encode(e) for e in ("ascii", "utf-16-be")]
    for i in range(1, count):
        number = "%05d" % i
        copy = data
        for old in spaced + packed:
            encoding = "utf-16-be" if b"\0" in old else "ascii"
            copy = copy.replace(old, old.decode(encoding)[:-5].encode(encoding) + number.encode(encoding))
        with open(os.path.join(faces, "face%05d.ttf" % i), "wb") as f:
            f.write(copy)
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w") as f:
        f.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>{faces}</dir>
  <cachedir>{os.path.join(folder, "cache")}</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
""")
    print(config)


if __name__ == "__main__":
    main()
