"""The control panel used with the keyboard alone under a window manager: no
pointer is moved or pressed. Every setting is changed by Tab, the arrow keys,
Page Down and Space, the popup menu is opened with Shift+F10 and the calendar
through 「おまけ(&O)」 by its mnemonic, Return hides the panel, and
「終了 ( &X )」 ends the program; the settings file holds every change."""

import unittest

from harness import PANEL_TITLE, Session, wait_until
from test_panel import press_menu_mnemonic

SHORT = 10.0
CALENDAR_TITLE = "カレンダー"

# From the hide button, focused when the panel comes up: what each stop is
# given, and what the settings file holds for it at the end. A first run has
# the sizes 40 × 30 linked, blinking off, both eyes and the pair on.
STEPS = [
    ("両目", ["space"], {"MonoEye": "0"}),
    ("横", ["Right"] * 3, {"width": "43"}),          # the linked height follows: 33
    ("縦", ["Next"], {"pupixh": "37"}),               # Page Down: a large step of 4
    ("ペア", ["space"], {"pea": "0"}),
    ("瞬き", ["space"], {"mabataki": "1"}),
    ("黒目の大きさ", ["Right"] * 5, {"kuromeSize": "105"}),
    ("黒目の横比率", ["Left", "Left", "Left", "Next"], {"hiritu": "98"}),  # a large step is 1
    ("左", ["Up"] * 7, {"Lkakudo": "7"}),
    ("右", ["Down"] * 3, {"Rkakudo": "-3"}),
    ("横と縦を連動", ["space"], {}),                   # not stored; checked at each showing
    ("輪郭の太さ", ["Right", "Prior"], {"rinkaku": "5"}),
]


def open_extra_from_keys(s, key):
    """Opens the popup menu with Shift+F10 over the focused window, the extras by
    「おまけ(&O)」 and chooses the item with the mnemonic `key`; returns the menu's id."""
    s.key("shift+F10")
    menu = wait_until(s.popup_menus, SHORT, "the popup menu from Shift+F10")[0]

    def submenu_open():
        # The menu takes the keyboard once the server has mapped it; a key before is lost.
        if len(s.popup_menus()) < 2:
            s.key("o")
        return len(s.popup_menus()) >= 2
    wait_until(submenu_open, SHORT, "the extras submenu from its mnemonic", interval=0.3)
    s.key(key)
    return menu


class KeyboardTest(unittest.TestCase):
    def test_every_setting_changed_and_the_program_ended_from_the_keyboard(self):
        with Session(window_manager=True) as s:
            panel = s.wait_window(PANEL_TITLE)
            self.wait_focused(s, panel, "the panel at start")
            pointer = s.pointer()
            expected = {}
            for _, keys, saved in STEPS:
                s.key("Tab", *keys)
                expected.update(saved)

            # The popup menu from Shift+F10, the extras by 「おまけ(&O)」, the calendar by (&D).
            menu = open_extra_from_keys(s, "d")
            calendar = s.wait_window(CALENDAR_TITLE)
            self.wait_focused(s, calendar, "the calendar")
            self.assertFalse(s.is_viewable(menu))
            # The window manager's own key closes it; the panel has the keyboard again.
            s.key("alt+F4")
            s.wait_window_gone(calendar)
            self.wait_focused(s, panel, "the panel after the calendar")

            # Return presses the default button wherever the focus is (here the outline bar).
            s.key("Return")
            s.wait_window_gone(panel)
            expected["vis"] = "0"

            # The eyes keep the popup menu, here by the Menu key; 「終了 ( &X )」 ends the
            # program. The eye gets the keyboard as a window manager's key would give it.
            eye = s.find_windows("LeftEye")[0]
            s.focus_window(eye)
            s.key("Menu")
            menu = wait_until(s.popup_menus, SHORT, "the eye's popup menu")[0]
            press_menu_mnemonic(s, menu, "x")
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.pointer(), pointer, "the pointer moved")

            saved = s.read_settings()
            self.assertEqual({name: saved["MainForm"].get(name) for name in expected}, expected)
            self.assertIn("Top", saved["Kavrel\\Calendar"])

    def wait_focused(self, s, window, what):
        def focused():
            out = s._x(["xdotool", "getwindowfocus", "-f"], check=False).strip()
            return out == str(window)
        wait_until(focused, SHORT, "%s to have the keyboard" % what)


if __name__ == "__main__":
    unittest.main()
