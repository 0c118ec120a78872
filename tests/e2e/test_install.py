"""Pupix2 installed: `cmake --install` into a temporary prefix (and staged with
DESTDIR), the installed program opening its help from the popup menu, the
desktop entry, AppStream metadata and icon theme as a desktop panel and a
software centre find them, and the opt-in
autostart command."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path
from xml.etree import ElementTree

from harness import PANEL_TITLE, Session, wait_until
from test_panel import PUPIL_SIZE_LABEL, centre, client_origin, open_popup_at, \
    press_menu_mnemonic

BUILD = Path(os.environ.get("PUPIX2_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
HELP_TITLE = "Pupix2 ヘルプ"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The desktop panel's background, chosen to be unlike anything in the icon.
PANEL_BACKGROUND = (48, 96, 160)


def install(build, destination, destdir=None):
    """Installs the build below destination; with destdir, staged there under
    the prefix destination (as a package build does). Returns the folder that
    holds bin/ and share/."""
    env = dict(os.environ)
    if destdir:
        env["DESTDIR"] = str(destdir)
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(destination)],
                   env=env, check=True, capture_output=True, timeout=120)
    return Path(str(destdir) + str(destination)) if destdir else Path(destination)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def text_bands(image):
    """Number of runs of image rows that hold dark (text) pixels."""
    bands, inside = 0, False
    for y in range(image.height):
        dark = any(max(image.pixel(x, y)) < 110 for x in range(0, image.width, 2))
        if dark and not inside:
            bands += 1
        inside = dark
    return bands


def png_pixels(path, background):
    """(width, height, [(r, g, b)]) of a PNG laid over a solid background."""
    width, height = png_size(path)
    colour = "#%02x%02x%02x" % background
    data = subprocess.run(["convert-im6.q16", str(path), "-background", colour, "-flatten",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True,
                          timeout=30).stdout
    return width, height, [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


class InstallTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix="pupix2-install-"))
        cls.prefix = install(BUILD, cls.tmp / "prefix")

    @classmethod
    def tearDownClass(cls):
        if not os.environ.get("PUPIX2_E2E_KEEP"):
            shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_installs_where_desktops_look(self):
        # (installed path, what it must be)
        rows = [("bin/pupix2", "program"), ("bin/pupix2-autostart", "program"),
                ("share/pupix2/help/pupix.html", "file"),
                ("share/applications/pupix2.desktop", "file"),
                ("share/icons/hicolor/scalable/apps/pupix2.svg", "file"),
                ("share/man/man1/pupix2.1.gz", "file"),
                ("share/man/man1/pupix2-autostart.1.gz", "file")]
        rows += [("share/icons/hicolor/%dx%d/apps/pupix2.png" % (n, n), (n, n))
                 for n in ICON_SIZES]
        for relative, kind in rows:
            with self.subTest(path=relative):
                path = self.prefix / relative
                self.assertTrue(path.is_file(), "%s is not installed" % relative)
                if kind == "program":
                    self.assertTrue(os.access(path, os.X_OK))
                elif isinstance(kind, tuple):
                    self.assertEqual(png_size(path), kind)
        svg = (self.prefix / "share/icons/hicolor/scalable/apps/pupix2.svg").read_text()
        self.assertIn("<svg", svg)
        self.assertEqual(svg.count("<ellipse"), 4, "two eyes, each with a pupil")

    def test_scalable_icon_draws_the_same_picture_as_the_pngs(self):
        theme = self.prefix / "share/icons/hicolor"
        for side in (16, 48, 256):
            with self.subTest(side=side):
                rendered = self.tmp / ("svg-%d.png" % side)
                subprocess.run(["rsvg-convert", "-w", str(side), "-h", str(side), "-o",
                                str(rendered), str(theme / "scalable/apps/pupix2.svg")],
                               check=True, timeout=30)
                _, _, svg = png_pixels(rendered, PANEL_BACKGROUND)
                _, _, png = png_pixels(theme / ("%dx%d/apps/pupix2.png" % (side, side)),
                                       PANEL_BACKGROUND)
                # Two renderers differ only in how they smooth the edges.
                diffs = [max(abs(a - b) for a, b in zip(p, q)) for p, q in zip(svg, png)]
                self.assertEqual(len(diffs), side * side)
                self.assertLess(max(diffs), 80)
                self.assertLess(sum(diffs) / len(diffs), 4)

    def test_desktop_entry_is_valid_and_names_what_was_installed(self):
        entry = self.prefix / "share/applications/pupix2.desktop"
        done = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

        fields = dict(line.split("=", 1) for line in entry.read_text().splitlines()
                      if "=" in line and not line.startswith("#"))
        self.assertFalse(fields["Name"].isascii(), "the name is Japanese")
        self.assertTrue(fields["GenericName"].isascii(), "the generic name is English")
        self.assertTrue((self.prefix / "bin" / fields["Exec"]).is_file())
        self.assertTrue(fields["Categories"].endswith(";"))
        icons = list((self.prefix / "share/icons/hicolor").glob("*/apps/%s.*" % fields["Icon"]))
        self.assertEqual(len(icons), len(ICON_SIZES) + 1)

    def test_appstream_metadata_is_valid_and_names_what_was_installed(self):
        metainfo = self.prefix / "share/metainfo/org.kavrel.Pupix2.metainfo.xml"
        done = subprocess.run(["appstreamcli", "validate", "--no-net", str(metainfo)],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

        root = ElementTree.parse(metainfo).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        self.assertEqual(root.findtext("id"), "org.kavrel.Pupix2")
        launchable = root.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        self.assertTrue((self.prefix / "share/applications" / launchable.text).is_file())
        self.assertTrue(list((self.prefix / "share/icons/hicolor").glob(
            "*/apps/%s.*" % root.findtext("icon"))))
        for tag in ("name", "summary"):
            texts = {element.get(lang): element.text for element in root.findall(tag)}
            self.assertTrue(texts[None].isascii(), "the %s in English" % tag)
            self.assertFalse(texts["ja"].isascii(), "the %s in Japanese" % tag)
        paragraphs = root.findall("description/p")
        self.assertEqual({p.get(lang) for p in paragraphs}, {None, "ja"})
        self.assertIsNotNone(root.find("content_rating[@type='oars-1.1']"))
        # The release is the version the build (and its package) carries.
        cache = (BUILD / "CMakeCache.txt").read_text()
        version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)
        self.assertEqual([r.get("version") for r in root.findall("releases/release")], [version])
        self.assertEqual(version, "2.0.0")

    def test_installed_program_opens_its_help_from_the_popup_menu(self):
        # install layout, help document present, help window shows the document
        rows = [("prefix", True), ("DESTDIR staging", True), ("prefix, help removed", False)]
        for layout, with_help, in rows:
            with self.subTest(layout=layout):
                where = self.tmp / layout.replace(" ", "-").replace(",", "")
                if layout == "DESTDIR staging":
                    root = install(BUILD, Path("/usr"), destdir=where)
                else:
                    root = install(BUILD, where)
                if not with_help:
                    shutil.rmtree(root / "share/pupix2/help")
                self.assert_help_window(root / "bin/pupix2", with_help)

    def assert_help_window(self, binary, document_expected):
        with Session(binary=binary, window_manager=True) as s:
            panel = s.wait_window(PANEL_TITLE)
            ox, oy = client_origin(s, panel)
            cx, cy = centre(PUPIL_SIZE_LABEL)
            menu = open_popup_at(s, ox + cx, oy + cy)
            press_menu_mnemonic(s, menu, "h")
            window = s.wait_window(HELP_TITLE)
            x, y, w, h = s.window_geometry(window)

            # The document fills the window with lines of text; the message for
            # a missing document is one sentence.
            def bands():
                count = text_bands(s.grab(x, y, w, h))
                return count if (count >= 8) == document_expected and count else None
            shown = wait_until(bands, 10, "the help window to show %s" %
                               ("the document" if document_expected else "the missing-file note"))
            s.screenshot(s.tmp / "help.png")
            if document_expected:
                self.assertGreaterEqual(shown, 8)
            else:
                self.assertLessEqual(shown, 3)
            self.assertEqual(s.terminate(), 0)

    def test_desktop_panel_shows_the_installed_icon(self):
        """A desktop panel (tint2) shows a launcher for the installed desktop
        entry, its picture looked up by name in the installed icon theme."""
        tint2 = shutil.which("tint2")
        if tint2 is None:
            self.fail("tint2 is not installed (scripts/deps.sh test installs it)")
        with Session(window_manager=True, start_program=False) as s:
            home = Path(s.tool_env()["HOME"])
            # The user's own icon folder, one of the theme's base folders.
            (home / ".icons").symlink_to(self.prefix / "share/icons")
            rc = s.tmp / "tint2rc"
            rc.write_text("\n".join([
                "rounded = 0", "border_width = 0",
                "background_color = #%02x%02x%02x 100" % PANEL_BACKGROUND,
                "border_color = #000000 0",
                "panel_items = L", "panel_size = 100% 64",
                "panel_position = top left horizontal", "panel_background_id = 1",
                "launcher_padding = 8 8 8", "launcher_background_id = 0",
                "launcher_icon_size = 48", "launcher_icon_theme = hicolor",
                "launcher_icon_theme_override = 1",
                "launcher_item_app = %s" % (self.prefix / "share/applications/pupix2.desktop"),
                ""]))
            log = open(s.tmp / "tint2.log", "wb")
            panel = subprocess.Popen([tint2, "-c", str(rc)], env=s.tool_env(), stdout=log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     start_new_session=True)
            try:
                icon_w, icon_h, icon = png_pixels(
                    self.prefix / "share/icons/hicolor/48x48/apps/pupix2.png", PANEL_BACKGROUND)

                def shows_icon():
                    strip = s.grab(0, 0, 200, 64)
                    for top in range(0, strip.height - icon_h + 1):
                        for left in range(0, strip.width - icon_w + 1):
                            if self.matches(strip, left, top, icon_w, icon_h, icon):
                                return left, top
                    return None
                wait_until(shows_icon, 20, "the panel to show the installed icon", interval=0.2)
                shot = s.tmp / "desktop-panel.png"
                s.screenshot(shot)
                kept = os.environ.get("PUPIX2_SCREENSHOT_DIR")
                if kept:
                    shutil.copy(shot, Path(kept) / "desktop-panel.png")
            finally:
                panel.terminate()
                panel.wait(10)
                log.close()

    @staticmethod
    def matches(strip, left, top, width, height, icon):
        # A cheap first look at the icon's centre row before the whole comparison.
        for y in [height // 2] + list(range(height)):
            for x in range(width):
                got = strip.pixel(left + x, top + y)
                want = icon[y * width + x]
                if max(abs(a - b) for a, b in zip(got, want)) > 6:
                    return False
        return True

    def test_autostart_is_switched_on_only_on_request(self):
        # XDG_CONFIG_HOME given to the command, or unset (then ~/.config)
        for xdg_set in (True, False):
            with self.subTest(xdg_config_home_set=xdg_set):
                home = Path(tempfile.mkdtemp(dir=self.tmp))
                env = {"HOME": str(home), "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
                config = home / ("config" if xdg_set else ".config")
                if xdg_set:
                    env["XDG_CONFIG_HOME"] = str(config)
                entry = config / "autostart/pupix2.desktop"
                command = str(self.prefix / "bin/pupix2-autostart")

                def run(*args):
                    done = subprocess.run([command, *args], env=env, capture_output=True,
                                          text=True, timeout=30)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    return done.stdout.strip()

                # Installing switched nothing on.
                self.assertFalse(entry.exists())
                self.assertEqual(run("status"), "off")

                run("on")
                self.assertEqual(run("status"), "on")
                done = subprocess.run(["desktop-file-validate", str(entry)],
                                      capture_output=True, text=True, timeout=30)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                execs = [line for line in entry.read_text().splitlines()
                         if line.startswith("Exec=")]
                self.assertEqual(execs, ['Exec="%s"' % (self.prefix / "bin/pupix2")])

                run("off")
                self.assertFalse(entry.exists())
                self.assertEqual(run("status"), "off")


if __name__ == "__main__":
    unittest.main()
