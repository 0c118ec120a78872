"""The control panel on a real display: hiding it into the tray icon and
bringing it back, the popup menu on the eye windows, the panel and the tray
icon, the closed eye windows carried over to the next run, and how the panel's
Japanese captions are drawn."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import PANEL_TITLE, Session, wait_until

# The panel's client area sits below its menu bar, at the bottom of the window.
CLIENT_SIZE = (228, 247)
# Client-area rectangles (x, y, width, height) of controls the tests touch.
HIDE_BUTTON = (4, 218, 220, 25)
PUPIL_SIZE_LABEL = (4, 92, 80, 16)       # 黒目の大きさ
PUPIL_RATIO_LABEL = (4, 112, 80, 16)     # 黒目の横比率
LEFT_ANGLE_LABEL = (152, 140, 14, 18)    # 左
RIGHT_ANGLE_LABEL = (152, 162, 14, 18)   # 右
OUTLINE_LABEL = (4, 190, 70, 16)         # 輪郭の太さ
HEIGHT_LABEL = (26, 24, 16, 16)          # 縦
WIDTH_LABEL = (2, 4, 40, 16)             # 横×縦 once shown (the link box is checked)

# The popup menu: help, control panel, close eyes, open eyes, extras, on top, doze, exit.
MENU_ITEMS = 8
CLOSE_EYES_ITEM = 3
OPEN_EYES_ITEM = 4
EXIT_ITEM = 8

# Stays well inside a short run, yet far beyond the 100 ms frame tick.
SHORT = 5.0


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def client_origin(s, panel):
    x, y, w, h = s.window_geometry(panel)
    return x + w - CLIENT_SIZE[0], y + h - CLIENT_SIZE[1]


def click_in_panel(s, panel, rect, button=1):
    ox, oy = client_origin(s, panel)
    cx, cy = centre(rect)
    s.move_pointer(ox + cx, oy + cy)
    s.click(button)


def hide_panel(s, panel, how):
    if how == "click":
        click_in_panel(s, panel, HIDE_BUTTON)
    else:
        # The hide button is the default button: Enter presses it.
        s.key("Return", window=panel)
    s.wait_window_gone(panel)


def wait_tray_icon(s, timeout=None):
    icons = wait_until(s.tray_icons, timeout or 15.0, "the tray icon to be shown")
    return icons[0]


def wait_docked_eyes(s):
    """Both eye windows once the frame tick has put the right one against the
    left one, so that neither moves under the pointer any more."""
    left, right = s.wait_window("LeftEye"), s.wait_window("RightEye")

    def docked():
        lg, rg = s.window_geometry(left), s.window_geometry(right)
        return rg[:2] == (lg[0] + lg[2], lg[1])
    wait_until(docked, 10, "the right eye to dock against the left one")
    return left, right


def open_popup_at(s, x, y, attempts=4):
    """Right-clicks at (x, y) the way a hand does, and returns the popup menu
    that opens.

    The button is held until the menu shows: the tray icon opens its menu on
    the press, and a release that follows at once reaches the toolkit while
    the menu is still being mapped, which may close it again.  Arriving with
    real motion gives the toolkit the pointer's place, which a bare warp does
    not.  Once the panel is hidden (no window manager: the keyboard focus
    then has no fixed home) a menu opening on an eye or on the tray icon has
    been seen to close again at once, among the focus changes that the tray
    host passes on to the embedded icon.  Nothing has been chosen then, so
    the menu is opened again."""
    for _ in range(attempts):
        before = set(s.popup_menus())
        s.move_pointer(x - 3, y - 3)
        s.mousemove_relative(3, 3)

        def opened():
            new = [m for m in s.popup_menus() if m not in before]
            return new[0] if new else None
        s.mouse_down(3)
        try:
            menu = wait_until(opened, 5, "the popup menu to open at (%d, %d)" % (x, y))
        except AssertionError:
            menu = None
        finally:
            s.mouse_up(3)
        if menu is not None and s.is_viewable(menu):
            return menu
    raise AssertionError("no popup menu stayed open at (%d, %d) after %d right clicks"
                         % (x, y, attempts))


def click_menu_item(s, menu, index):
    """Clicks the index-th item (from 1) of an open popup menu.  The items
    are equally tall and the menu's frame is thin, so the centre of each
    item's share of the height lands on that item."""
    x, y, w, h = s.window_geometry(menu)
    s.move_pointer(x + w // 2, y + h * (2 * index - 1) // (2 * MENU_ITEMS))
    s.click(1)


def press_menu_mnemonic(s, menu, key):
    """Types an item's mnemonic into an open popup menu.  The menu takes the
    keyboard once the X server has mapped it; should a key arrive before
    that, the menu stays open and the key is typed again."""
    for _ in range(5):
        s.key(key)
        try:
            wait_until(lambda: not s.is_viewable(menu), 2, "the menu to close")
            return
        except AssertionError:
            pass
    raise AssertionError("the popup menu 0x%x ignored the key %r" % (menu, key))


def shown_then_hidden(s, title):
    """Id of the window titled title if it has been mapped since the program
    started and is hidden now, else None."""
    for window in s.find_windows(title, only_visible=False):
        if s.mapped_geometry(window) is not None and not s.is_viewable(window):
            return window
    return None


def dark(rgb):
    return max(rgb) < 100


class PanelTest(unittest.TestCase):

    def assert_icon_painted(self, s, icon):
        """The tray icon shows the program's picture: white eyes with black pupils."""
        x, y, w, h = s.window_geometry(icon)
        image = s.screenshot()
        colours = {image.pixel(px, py) for px in range(x, x + w) for py in range(y, y + h)}
        self.assertTrue(any(min(c) > 230 for c in colours), "no white in the tray icon")
        self.assertTrue(any(max(c) < 40 for c in colours), "no pupil in the tray icon")

    def saved_mainform(self, s, name):
        return s.read_settings()["MainForm"].get(name)

    def test_hidden_panel_lives_in_the_tray_and_is_hidden_at_next_start(self):
        for how in ("click", "Return"):
            with self.subTest(hide_with=how):
                with Session(tray=True) as s:
                    panel = s.wait_window(PANEL_TITLE)
                    wait_docked_eyes(s)
                    # The tray icon appears only once the panel has been hidden.
                    self.assertEqual(s.tray_icons(), [])

                    hide_panel(s, panel, how)
                    icon = wait_tray_icon(s)
                    self.assert_icon_painted(s, icon)
                    self.assertEqual(s.terminate(), 0)
                    self.assertEqual(self.saved_mainform(s, "vis"), "0")

                    # Next run: the panel is shown, the first frame tick hides it
                    # again and the tray icon takes its place.
                    s.start()
                    panel = wait_until(lambda: shown_then_hidden(s, PANEL_TITLE), SHORT,
                                       "the panel to be shown and hidden again")
                    icon = wait_tray_icon(s, SHORT)
                    self.assertFalse(s.is_viewable(panel))

                    # A double click on the icon brings the panel back; the icon stays.
                    x, y, w, h = s.window_geometry(icon)
                    s.move_pointer(x + w // 2, y + h // 2)
                    s.click(1, repeat=2)
                    s.wait_window(PANEL_TITLE)
                    self.assertEqual(s.tray_icons(), [icon])

                    self.assertEqual(s.terminate(), 0)
                    self.assertEqual(self.saved_mainform(s, "vis"), "1")

    def test_exit_from_popup_menu_ends_program_and_saves_panel_visibility(self):
        # where the menu is opened, panel hidden first, how "終了 ( &X )" is
        # chosen, "vis" saved
        cases = [
            ("LeftEye", False, "mnemonic", "1"),
            ("RightEye", True, "click", "0"),
            ("LeftEye", True, "mnemonic", "0"),
            ("tray icon", True, "click", "0"),
            ("control panel", False, "mnemonic", "1"),
        ]
        for opener, hide_first, choose, vis in cases:
            with self.subTest(opener=opener, panel_hidden=hide_first, choose=choose):
                with Session(tray=True) as s:
                    panel = s.wait_window(PANEL_TITLE)
                    eyes = dict(zip(("LeftEye", "RightEye"), wait_docked_eyes(s)))
                    if hide_first:
                        hide_panel(s, panel, "Return")

                    if opener in eyes:
                        x, y, w, h = s.window_geometry(eyes[opener])
                        at = (x + w // 2, y + h // 2)
                    elif opener == "tray icon":
                        x, y, w, h = s.window_geometry(wait_tray_icon(s))
                        at = (x + w // 2, y + h // 2)
                    else:
                        # A plain label passes the request on to the panel.
                        ox, oy = client_origin(s, panel)
                        cx, cy = centre(PUPIL_SIZE_LABEL)
                        at = (ox + cx, oy + cy)
                    menu = open_popup_at(s, *at)

                    if choose == "mnemonic":
                        press_menu_mnemonic(s, menu, "x")
                    else:
                        click_menu_item(s, menu, EXIT_ITEM)
                    self.assertEqual(s.wait_exit(), 0)
                    self.assertEqual(self.saved_mainform(s, "vis"), vis)

    def test_closed_eyes_stay_closed_at_next_start_until_opened(self):
        with Session() as s:
            s.wait_window(PANEL_TITLE)
            left, right = wait_docked_eyes(s)
            places = {"LeftEye": s.window_geometry(left)[:2],
                      "RightEye": s.window_geometry(right)[:2]}

            x, y, w, h = s.window_geometry(left)
            menu = open_popup_at(s, x + w // 2, y + h // 2)
            click_menu_item(s, menu, CLOSE_EYES_ITEM)
            s.wait_window_gone(left)
            s.wait_window_gone(right)

            self.assertEqual(s.terminate(), 0)
            saved = s.read_settings()
            self.assertEqual(saved["MainForm"].get("N1"), "1")
            # The places saved when the eyes closed stand; closing the
            # program with the eyes closed writes no others.
            for section, (px, py) in places.items():
                self.assertEqual((saved[section].get("left"), saved[section].get("top")),
                                 (str(px), str(py)), section)

            # Next run: the eyes open at creation and close as soon as the
            # panel is shown.
            s.start()
            panel = s.wait_window(PANEL_TITLE)
            for title in ("LeftEye", "RightEye"):
                wait_until(lambda: shown_then_hidden(s, title), SHORT,
                           "%s to be shown and closed again" % title)

            # "目を閉じる" is disabled now: a click on it leaves the menu open,
            # and "目を開く" below it opens both eyes.
            ox, oy = client_origin(s, panel)
            cx, cy = centre(PUPIL_SIZE_LABEL)
            menu = open_popup_at(s, ox + cx, oy + cy)
            click_menu_item(s, menu, CLOSE_EYES_ITEM)
            self.assertTrue(s.is_viewable(menu), "a click on the disabled item closed the menu")
            click_menu_item(s, menu, OPEN_EYES_ITEM)
            s.wait_window("LeftEye")
            s.wait_window("RightEye")

            self.assertEqual(s.terminate(), 0)
            self.assertEqual(self.saved_mainform(s, "N1"), "0")

    def test_panel_captions_are_drawn_in_a_japanese_font(self):
        target = Path(os.environ.get("PUPIX2_PANEL_SCREENSHOT")
                      or Path(tempfile.gettempdir()) / "pupix2-panel.png")
        with Session() as s:
            panel = s.wait_window(PANEL_TITLE)
            ox, oy = client_origin(s, panel)

            def crop(image, rect):
                x, y, w, h = rect
                return tuple(image.pixel(ox + x + i, oy + y + j)
                             for j in range(h) for i in range(w))

            # Wait for the panel to be painted (and the link box's relabelling).
            def painted():
                image = s.screenshot()
                return image if any(map(dark, crop(image, WIDTH_LABEL))) and \
                    any(map(dark, crop(image, HIDE_BUTTON))) else None
            wait_until(painted, 10, "the panel to be painted")

            full = s.tmp / "screen.png"
            image = s.screenshot(full)
            x, y, w, h = s.window_geometry(panel)
            target.parent.mkdir(parents=True, exist_ok=True)
            convert = shutil.which("convert-im6.q16") or shutil.which("convert-im6")
            subprocess.run([convert, str(full), "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                            "+repage", str(target)], check=True, timeout=30)
            print("\ncontrol panel screenshot: %s" % target)

            labels = {"横×縦": WIDTH_LABEL, "縦": HEIGHT_LABEL, "黒目の大きさ": PUPIL_SIZE_LABEL,
                      "黒目の横比率": PUPIL_RATIO_LABEL, "左": LEFT_ANGLE_LABEL,
                      "右": RIGHT_ANGLE_LABEL, "輪郭の太さ": OUTLINE_LABEL}
            for caption, rect in labels.items():
                with self.subTest(caption=caption):
                    self.assertTrue(any(map(dark, crop(image, rect))), "no text drawn")

            # A missing glyph is drawn as the same empty box whatever the
            # character: captions of the same size that differ only in their
            # characters must differ on the screen too.
            for a, b in (("左", "右"), ("黒目の大きさ", "黒目の横比率")):
                with self.subTest(pair=(a, b)):
                    self.assertTrue(crop(image, labels[a]) != crop(image, labels[b]),
                                    "%s and %s are drawn alike: boxes for missing glyphs" % (a, b))

            self.assertEqual(s.terminate(), 0)
            warnings = [line for line in s.log_text().splitlines()
                        if re.search(r"font|glyph", line, re.I)]
            self.assertEqual(warnings, [], "font warnings in the program's log")


if __name__ == "__main__":
    unittest.main()
