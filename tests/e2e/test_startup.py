"""Start-up and shutdown of the real program: the first run, what is loaded and
saved, bad stored values, and the signals that end a session."""

import signal
import unittest

from harness import APP_KEY, HEADER, PANEL_TITLE, Raw, Session, wait_until

LEFT_DESIGNED = (173, 147)
RIGHT_DESIGNED = (288, 144)
PANEL_DESIGNED = (392, 146)
INT_MAX = 2**31 - 1
INT_MIN = -2**31
# Eye width 40 and height 30 give an outline 2 * (40 / 2) + 1 by 2 * (30 / 2) + 1.
EYE_SIZE = (41, 31)

# Section MainForm after a run that started from an empty store and changed nothing.
MAINFORM_DEFAULTS = {
    "vis": "1", "shirome": "16777215", "kurome": "0", "mabuta": "0", "mabataki": "0",
    "pea": "1", "MonoEye": "1", "top": "146", "kuromeSize": "100", "hiritu": "100",
    "left": "392", "width": "40", "pupixh": "30", "Lkakudo": "0", "Rkakudo": "0",
    "rinkaku": "2", "N1": "0",
    # Beyond the design's seventeen: 「いつも手前に表示」 and 「居眠り」, both off.
    "TopMost": "0", "Doze": "0",
}


def folded(values):
    return {k.casefold(): v for k, v in values.items()}


class StartupTest(unittest.TestCase):

    def wait_eyes(self, s):
        return s.wait_window("LeftEye"), s.wait_window("RightEye")

    def first_place(self, s, window):
        """Top-left corner the window had when it was first shown."""
        geometry = s.mapped_geometry(window)
        self.assertIsNotNone(geometry, "no record of window 0x%x being mapped" % window)
        return geometry[:2]

    def wait_docked(self, s, left, right, size=None):
        """Waits until the right eye sits against the left one's right side (the
        frame timer does this within a tick), with the left eye of the given
        size if one is given, and returns both geometries."""
        seen = []

        def docked():
            lg, rg = s.window_geometry(left), s.window_geometry(right)
            seen[:] = [lg, rg]
            if rg[:2] == (lg[0] + lg[2], lg[1]) and (size is None or lg[2:] == size):
                return lg, rg
            return None
        try:
            return wait_until(docked, 10, "the right eye to dock against the left one")
        except AssertionError as e:
            raise AssertionError("%s; last seen left %s, right %s" % (e, *seen)) from None

    def assert_saved_session(self, s, left_geometry, right_geometry):
        """The close saved every control panel value (as after a first run) and
        both eye windows' places as they were on the screen."""
        saved = s.read_settings()
        self.assertEqual(saved.header, HEADER)
        self.assertFalse(saved.unparsed, "unreadable lines in the saved file")
        self.assertIn("MainForm", saved)
        self.assertEqual(folded(saved["MainForm"]), folded(MAINFORM_DEFAULTS))
        x, y, w, h = left_geometry
        self.assertIn("LeftEye", saved)
        self.assertEqual(folded(saved["LeftEye"]),
                         {"top": str(y), "left": str(x), "width": str(w), "height": str(h)})
        x, y, _, _ = right_geometry
        self.assertIn("RightEye", saved)
        self.assertEqual(folded(saved["RightEye"]), {"top": str(y), "left": str(x)})

    def test_first_run_with_empty_store(self):
        # No window manager: windows sit exactly where the program puts them.
        with Session() as s:
            left, right = self.wait_eyes(s)
            panel = s.wait_window(PANEL_TITLE)

            # Loading only creates the program's key; nothing is written yet.
            self.assertTrue(s.settings_exists(), "no settings file after start-up")
            store = s.read_settings()
            self.assertEqual(store.header, HEADER)
            self.assertFalse(store.unparsed, "unreadable lines in the settings file")
            self.assertIn(APP_KEY, store)
            # Creating Kavrel\Pupix2 may also list its parent Kavrel; nothing more.
            self.assertLessEqual({k.casefold() for k in store},
                                 {APP_KEY.casefold(), "hkey_current_user\\kavrel"})
            for key, values in store.items():
                self.assertEqual(dict(values), {}, "values written at start-up under " + key)

            # The right eye is docked within a tick, so its first place comes
            # from the X server's record of the window when it was mapped.
            self.assertEqual(self.first_place(s, left), LEFT_DESIGNED)
            self.assertEqual(self.first_place(s, right), RIGHT_DESIGNED)
            self.assertEqual(s.window_geometry(panel)[:2], PANEL_DESIGNED)

            left_geometry, right_geometry = self.wait_docked(s, left, right, EYE_SIZE)
            self.assertEqual(left_geometry[:2], LEFT_DESIGNED)

            self.assertEqual(s.terminate(signal.SIGTERM), 0)
            self.assert_saved_session(s, left_geometry, right_geometry)

    def test_stored_values_are_brought_into_range_and_saved_back(self):
        # stored name, stored text, text saved at the next close
        cases = [
            ("Lkakudo", "90", "45"),
            ("Rkakudo", "-90", "-45"),
            ("Lkakudo", "65566", "30"),       # the spin box keeps the low 16 bits
            ("kuromeSize", "-5", "0"),
        ]
        for name, stored, expected in cases:
            with self.subTest(name=name, stored=stored):
                with Session(settings={"MainForm": {name: stored}}) as s:
                    self.wait_eyes(s)
                    s.wait_window(PANEL_TITLE)
                    self.assertEqual(s.terminate(), 0)
                    self.assertEqual(s.read_settings()["MainForm"].get(name), expected)

    def test_value_of_wrong_kind_is_reported_and_program_goes_on(self):
        # "vis" is read first; the load stops there, so "shirome" keeps its default.
        settings = {"MainForm": {"vis": Raw("dword:00000001"), "shirome": "255"}}
        with Session(settings=settings) as s:
            box = s.wait_window("Pupix2")
            self.assertIn("'vis'", s.message_box_text(box))
            s.key("Return", window=box)
            s.wait_window_gone(box)

            self.wait_eyes(s)
            s.wait_window(PANEL_TITLE)
            self.assertTrue(s.is_running())
            self.assertEqual(s.terminate(), 0)

            mainform = s.read_settings()["MainForm"]
            self.assertEqual(mainform.get("vis"), "1")
            self.assertNotIsInstance(mainform.get("vis"), Raw)
            self.assertEqual(mainform.get("shirome"), "16777215")

    def test_absurd_stored_eye_size_neither_crashes_nor_hangs(self):
        for width, height in [("2147483647", "-5"), ("-2147483648", "2147483647")]:
            with self.subTest(width=width, height=height):
                settings = {"LeftEye": {"width": width, "height": height}}
                with Session(settings=settings) as s:
                    left, right = self.wait_eyes(s)
                    s.wait_window(PANEL_TITLE)
                    # Painted (the outline sets the size) and a frame tick has
                    # run (the pair is docked).
                    self.wait_docked(s, left, right, EYE_SIZE)
                    self.assertEqual(s.terminate(), 0)

    def test_window_stored_off_every_screen_opens_at_its_designed_place(self):
        # section, stored top and left, place expected when first shown
        cases = [
            ("LeftEye", 5000, 5000, LEFT_DESIGNED),
            ("LeftEye", 147, -5000, LEFT_DESIGNED),
            ("RightEye", -3000, -3000, RIGHT_DESIGNED),
            # Partly on the screen: the stored place holds.
            ("LeftEye", 1000, 1250, (1250, 1000)),
            # At the integer limits the far edge must not wrap round onto the screen.
            ("LeftEye", 147, INT_MAX, LEFT_DESIGNED),
            ("LeftEye", INT_MAX, 173, LEFT_DESIGNED),
            ("RightEye", INT_MIN, INT_MIN, RIGHT_DESIGNED),
            ("RightEye", 144, INT_MAX, RIGHT_DESIGNED),
            ("MainForm", 146, INT_MAX, PANEL_DESIGNED),
            ("MainForm", INT_MAX, INT_MAX, PANEL_DESIGNED),
            ("MainForm", INT_MIN, 392, PANEL_DESIGNED),
        ]
        titles = {"MainForm": PANEL_TITLE}
        for section, top, left, expected in cases:
            with self.subTest(section=section, top=top, left=left):
                with Session(settings={section: {"top": top, "left": left}}) as s:
                    window = s.wait_window(titles.get(section, section))
                    self.assertEqual(self.first_place(s, window), expected)
                    self.assertEqual(s.terminate(), 0)
                    # Saved back where it was shown, not at the stored limit (the
                    # right eye has moved on to dock against the left one).
                    if section != "RightEye":
                        saved = folded(s.read_settings()[section])
                        self.assertEqual((int(saved["left"]), int(saved["top"])), expected)

    def test_places_shown_under_a_window_manager_are_saved_as_shown(self):
        # The window manager takes the eyes over while the program waits for their first
        # paint; the places saved at the close are those on the screen, not where the
        # toolkit was last told the eyes stood.
        left_place, right_place = (300, 400), (700, 200)
        for pea in (0, 1):
            for attempt in range(3):
                with self.subTest(pea=pea, attempt=attempt):
                    settings = {"MainForm": {"pea": pea},
                                "LeftEye": {"left": left_place[0], "top": left_place[1]},
                                "RightEye": {"left": right_place[0], "top": right_place[1]}}
                    with Session(settings=settings, window_manager=True) as s:
                        left, right = self.wait_eyes(s)
                        s.wait_window(PANEL_TITLE)
                        if pea:
                            left_geometry, right_geometry = self.wait_docked(s, left, right)
                        else:
                            left_geometry = s.window_geometry(left)
                            right_geometry = s.window_geometry(right)
                        self.assertEqual(left_geometry[:2], left_place)
                        if not pea:
                            self.assertEqual(right_geometry[:2], right_place)
                        self.assertEqual(s.terminate(), 0)
                        saved = s.read_settings()
                        for section, (x, y, _, _) in (("LeftEye", left_geometry),
                                                      ("RightEye", right_geometry)):
                            values = folded(saved[section])
                            self.assertEqual((int(values["left"]), int(values["top"])), (x, y),
                                             section)

    def test_panel_shown_after_the_eyes_takes_the_keyboard_focus(self):
        for wm in (False, True):
            with self.subTest(window_manager=wm):
                with Session(window_manager=wm) as s:
                    self.wait_eyes(s)
                    panel = s.wait_window(PANEL_TITLE)
                    focused = []

                    def panel_focused():
                        focused[:] = [s._x(["xdotool", "getwindowfocus", "-f"],
                                           check=False).strip()]
                        return focused[0] == str(panel)
                    try:
                        wait_until(panel_focused, 5, "the panel to take the focus")
                    except AssertionError as e:
                        raise AssertionError("%s; %s has it" % (e, focused)) from None

    def test_interrupt_and_hangup_save_and_exit_like_terminate(self):
        for sig in (signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with Session() as s:
                    left, right = self.wait_eyes(s)
                    s.wait_window(PANEL_TITLE)
                    left_geometry, right_geometry = self.wait_docked(s, left, right)
                    self.assertEqual(s.terminate(sig), 0)
                    self.assert_saved_session(s, left_geometry, right_geometry)


if __name__ == "__main__":
    unittest.main()
