"""Checks both flavours of the GNOME Shell extension without a GNOME Shell:
each parses as its shell loads it (an ES module from 45 on, a plain script
before), its metadata fits its flavour, and it speaks the bus names and
interface the program listens for."""

import json
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
EXTENSIONS = REPO / "resources" / "gnome-shell"
UUID = "pupix2-pointer@kavrel.org"
NODE = shutil.which("node")

# flavour folder, file suffix node parses it as, shell versions it may claim
FLAVOURS = [
    ("43", ".cjs", range(43, 45)),
    ("45", ".mjs", range(45, 1000)),
]


def program_names():
    header = (REPO / "src" / "pointer" / "pointerbusnames.h").read_text()
    return dict(re.findall(r'QLatin1StringView (\w+)\{"([^"]+)"\}', header))


def js_constant(source, name):
    match = re.search(r"const %s = ['`]([^'`]*)['`];" % name, source)
    return match.group(1) if match else None


class GnomeExtensionTest(unittest.TestCase):

    def test_metadata_fits_each_flavour(self):
        for flavour, _, versions in FLAVOURS:
            with self.subTest(flavour=flavour):
                folder = EXTENSIONS / flavour / UUID
                metadata = json.loads((folder / "metadata.json").read_text())
                self.assertEqual(metadata["uuid"], UUID)
                self.assertTrue(metadata["shell-version"])
                for version in metadata["shell-version"]:
                    self.assertIn(int(version.split(".")[0]), versions)

    @unittest.skipUnless(NODE, "needs node")
    def test_each_flavour_parses_as_its_shell_loads_it(self):
        with tempfile.TemporaryDirectory() as scratch:
            for flavour, suffix, _ in FLAVOURS:
                with self.subTest(flavour=flavour):
                    copy = Path(scratch) / ("extension-%s%s" % (flavour, suffix))
                    shutil.copy(EXTENSIONS / flavour / UUID / "extension.js", copy)
                    checked = subprocess.run([NODE, "--check", str(copy)],
                                             capture_output=True, text=True, timeout=60)
                    self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_each_flavour_speaks_the_programs_interface(self):
        names = program_names()
        for flavour, _, _ in FLAVOURS:
            with self.subTest(flavour=flavour):
                source = (EXTENSIONS / flavour / UUID / "extension.js").read_text()
                self.assertEqual(js_constant(source, "BUS_NAME"), names["service"])
                self.assertEqual(js_constant(source, "OBJECT_PATH"), names["path"])
                node = ElementTree.fromstring(js_constant(source, "INTERFACE_XML"))
                interface = node.find("interface")
                self.assertEqual(interface.get("name"), names["interfaceName"])
                method = interface.find("method[@name='GetPointer']")
                self.assertEqual([(a.get("type"), a.get("direction")) for a in method],
                                 [("i", "out"), ("i", "out")])
                signal = interface.find("signal[@name='Moved']")
                self.assertEqual([a.get("type") for a in signal], ["i", "i"])


if __name__ == "__main__":
    unittest.main()
