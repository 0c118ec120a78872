"""What a screen reader finds, read over a private AT-SPI bus: the windows of
the panel, the font viewer, the all-fonts sheet and the calendar, each
control's role and name, the Tab order and no focus stop without a name. The
windows are opened from the keyboard, as a reader's user opens them."""

import datetime
import re
import unittest

import a11y
from harness import PANEL_TITLE, wait_until
from test_keyboard import open_extra_from_keys

WHY_NOT = a11y.available()
SHORT = 10.0

# The panel's stops from the hide button on, round to it again.
PANEL_TAB_ORDER = [
    ("push button", "コントロールパネルを消す"), ("check box", "両目"), ("scroll bar", "横"),
    ("scroll bar", "縦"), ("check box", "ペア"), ("check box", "瞬き"),
    ("scroll bar", "黒目の大きさ"), ("scroll bar", "黒目の横比率"), ("spin button", "左"),
    ("spin button", "右"), ("check box", "横と縦を連動"), ("slider", "輪郭の太さ"),
    ("push button", "瞬きテスト"), ("push button", "白目"), ("push button", "黒目"),
    ("push button", "まぶた"), ("push button", "コントロールパネルを消す")]
PANEL_DESCRIPTIONS = {
    ("scroll bar", "横"): "目の大きさを変えます", ("scroll bar", "縦"): "目の大きさを変えます",
    ("check box", "横と縦を連動"): "目の横の大きさを縦の大きさと連動させます",
    ("spin button", "左"): "左目の角度を変えます", ("spin button", "右"): "右目の角度を変えます"}
PANEL_NAMED = [("push button", "左を増やす"), ("push button", "左を減らす"),
               ("push button", "右を増やす"), ("push button", "右を減らす"),
               ("menu item", "終了 ( X )"), ("menu item", "ヘルプ ( H )")]
# The viewer's and the sheet's stops, top bar first, from the control focused at first.
VIEWER_TAB_ORDER = [("push button", "全フォント表示"), ("push button", "選択フォント印刷"),
                    ("check box", "太字"), ("check box", "斜体"), ("spin button", "フォントサイズ"),
                    ("list", "フォント"), ("text", "サンプル")]
VIEWER_NAMED = [("push button", "フォントサイズを増やす"), ("menu item", "終了 (X)"),
                ("menu item", "印刷 (P)"), ("menu item", "ヘルプ (H)")]
SHEET_TAB_ORDER = [("push button", "印刷"), ("text", "全フォントの見本")]
WEEKDAYS = ["日", "月", "火", "水", "木", "金", "土"]


def named(node):
    return node.getRoleName(), node.name


def focused_in(frame):
    import pyatspi
    for node in a11y.walk(frame):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


@unittest.skipIf(WHY_NOT, WHY_NOT)
class AccessibilityTest(unittest.TestCase):
    def test_windows_controls_and_tab_order_as_a_screen_reader_finds_them(self):
        # Random blinking on, so that 「瞬きテスト」 is enabled and takes its stop.
        with a11y.A11ySession(window_manager=True, settings={"MainForm": {"mabataki": 1}}) as s:
            panel = s.wait_window(PANEL_TITLE)
            s.focus_window(panel)
            app = a11y.desktop_app()
            self.s, self.app = s, app
            self.check_eye_windows(s)
            frame = self.frame(PANEL_TITLE)
            self.check_named(frame, PANEL_NAMED + list(PANEL_DESCRIPTIONS))
            for key, description in PANEL_DESCRIPTIONS.items():
                self.assertEqual(self.find(frame, key).description, description, key)
            self.check_tab_order(frame, PANEL_TAB_ORDER)
            self.check_values(frame)

            open_extra_from_keys(s, "f")
            viewer = self.frame("フォントビューワ")
            self.check_named(viewer, VIEWER_NAMED)
            self.assertEqual(self.stops(viewer), VIEWER_TAB_ORDER)

            s.key("alt+p")
            wait_until(s.popup_menus, SHORT, "the viewer's 「印刷 (&P)」 menu")
            s.key("a")
            sheet = self.frame("ビューワ")
            self.assertEqual(self.stops(sheet), SHEET_TAB_ORDER)
            s.key("alt+x")
            wait_until(lambda: not s.find_windows("ビューワ"), SHORT, "the sheet to close")
            s.key("alt+x")
            wait_until(lambda: not s.find_windows("フォントビューワ"), SHORT,
                       "the viewer to close")

            s.focus_window(panel)
            open_extra_from_keys(s, "d")
            self.check_calendar(self.frame("カレンダー"))

    # -- helpers ------------------------------------------------------------------

    def frame(self, name):
        def found():
            for i in range(self.app.childCount):
                child = self.app.getChildAtIndex(i)
                if child is not None and named(child) == ("frame", name):
                    return child
            return None
        return wait_until(found, SHORT, "the window %s on the bus" % name, interval=0.2)

    def find(self, frame, key):
        for node in a11y.walk(frame):
            if named(node) == key:
                return node
        self.fail("%s %s not in:\n%s" % (key[0], key[1], "\n".join(a11y.dump(frame))))

    def check_named(self, frame, keys):
        for key in keys:
            self.find(frame, key)

    def check_eye_windows(self, s):
        for title, name in (("LeftEye", "左目"), ("RightEye", "右目")):
            eye = self.frame(name)
            window = s.find_windows(title)[0]
            x, y, w, h = s.window_geometry(window)
            import pyatspi
            extents = eye.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.assertEqual((extents.x, extents.y), (x, y), name)

    def next_focus(self, frame, previous):
        self.s.key("Tab")

        def moved():
            node = focused_in(frame)
            return node if node is not None and node != previous else None
        return wait_until(moved, SHORT, "the focus to move on from %s" % (
            named(previous) if previous is not None else None,), interval=0.1)

    def check_tab_order(self, frame, order):
        first = wait_until(lambda: focused_in(frame), SHORT, "a focused control on the panel")
        self.assertEqual(named(first), order[0])
        seen, node = [named(first)], first
        for _ in order[1:]:
            node = self.next_focus(frame, node)
            seen.append(named(node))
        self.assertEqual(seen, order)

    def stops(self, frame):
        """The window's stops, Tab after Tab from the focused one until the focus is back."""
        first = wait_until(lambda: focused_in(frame), SHORT, "a focused control")
        node, seen = first, [named(first)]
        for _ in range(30):
            node = self.next_focus(frame, node)
            if node == first:
                break
            seen.append(named(node))
        return seen

    def check_values(self, frame):
        width = self.find(frame, ("scroll bar", "横")).queryValue()
        self.assertEqual(width.currentValue, 40)
        self.assertEqual(width.minimumValue, 5)
        outline = self.find(frame, ("slider", "輪郭の太さ")).queryValue()
        self.assertEqual((outline.currentValue, outline.maximumValue), (2, 50))
        # The angle: a spin button from -45 to 45 whose text can be read.
        angle = self.find(frame, ("spin button", "右"))
        value = angle.queryValue()
        self.assertEqual((value.currentValue, value.minimumValue, value.maximumValue),
                         (0, -45, 45))
        self.assertEqual(angle.queryText().getText(0, -1), "0")

    def check_calendar(self, frame):
        self.check_named(frame, [("push button", "前の月"), ("push button", "次の月")])
        grid = next(n for n in a11y.walk(frame)
                    if n.getRoleName() == "table" and n.childCount > 40)
        headers = [n.name for n in a11y.walk(grid) if n.getRoleName() == "table column header"]
        self.assertEqual(headers, WEEKDAYS)
        table = grid.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (6, 7))
        self.assertEqual(table.getColumnHeader(3).name, "水")
        # The grid is the calendar's one stop; the day with the focus is today's.
        import pyatspi
        focused = [named(n) for n in a11y.walk(frame)
                   if n.getState().contains(pyatspi.STATE_FOCUSED)]
        self.assertEqual(focused, [("table", "月のカレンダー"), ("table", "日付"),
                                   ("table cell", str(datetime.date.today().day))])
        clock = self.find(frame, ("label", "時計"))
        text = clock.queryText().getText(0, -1)
        self.assertRegex(text, re.compile(r"^\d\d:\d\d:\d\d$"))


if __name__ == "__main__":
    unittest.main()
