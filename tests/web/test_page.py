"""soravin.html as a user meets it: opened from file:// in a headless Chromium of the test's
own, with the network off, clicked and typed into with real pointer and key events. The
reports are read as shown (the text box's value, its line breaks LF) and, in the test build
of the page, byte for byte through the core (CR LF).

Usage: test_page.py SORAVIN_HTML SORAVIN_TEST_HTML [unittest options]
"""

import base64
import os
import struct
import sys
import unittest

import websession
import pixels  # noqa: E402  (beside xsession, on the path websession puts it)
from websession import EXPECTED, BrowserTestCase, Keys, xsession
from xsession import pair_line as pair, repeated_line as repeated

PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.html"
TEST_PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin-test.html"

REPORT = EXPECTED["report"]
HEADER, PLATEAU, NO_PAIR = REPORT["header"], REPORT["plateau"], REPORT["noPair"]
TASK_STATEMENT = xsession.CONTROLS["Text1(0)"]["text"]
QUOTE = xsession.CONTROLS["Text1(1)"]["text"]


def crlf(*lines):
    """The output box's text as the program writes it: every line ends with CR LF."""
    return xsession.report_text(lines)


def shown(text):
    """A text as a text box shows it: its line breaks LF alone."""
    return text.replace("\r\n", "\n")


ZEROS_REPORT = crlf(HEADER, repeated(0, 11), PLATEAU, *[pair(0)] * 10)


class PageTest(BrowserTestCase):
    def open(self, path=TEST_PAGE):
        return self.browser.open(path)

    def enter_row(self, page, clicks):
        """Clicks every cell as often as the row says; a cell shows its count modulo 10."""
        clicks = clicks + [0] * (xsession.CELL_COUNT - len(clicks))
        for i, times in enumerate(clicks):
            page.click_cell(i, times)
        self.assertEqual(page.row(), [str(n % 10) for n in clicks], "the row")

    def assert_report(self, page, expected, exact=True):
        """The output box shows the report; in the test build the core holds it byte for byte."""
        self.assertEqual(page.shown_text("Text1(0)"), shown(expected), "as shown")
        if exact:
            self.assertEqual(page.core_text(0), expected, "as the core holds it")

    def test_title_icon_size_and_places(self):
        page = self.open(PAGE)
        self.assertEqual(self.browser.driver.title, xsession.TITLE)
        self.assertEqual(self.browser.js("return document.documentElement.lang"), "bg")
        icon = self.browser.js("return document.querySelector('link[rel=icon]').href")
        prefix = "data:image/png;base64,"
        self.assertTrue(icon.startswith(prefix), icon[:40])
        png = base64.b64decode(icon[len(prefix):])
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", png[16:24]), (32, 32), "the icon's size")
        self.assertEqual(page.rect("form")[2:], xsession.FORM_SIZE)
        # Centred in the window, to the pixel that rounding allows.
        view_width, view_height = self.browser.js("return [innerWidth, innerHeight]")
        self.assertAlmostEqual(page.origin[0], (view_width - xsession.FORM_SIZE[0]) / 2, delta=1)
        self.assertAlmostEqual(page.origin[1], (view_height - xsession.FORM_SIZE[1]) / 2, delta=1)
        places = [(name, rect) for name, rect in xsession.RECTS.items()
                  if xsession.CONTROLS[name].get("visible", True)]
        places += [(f"Label2({i})", xsession.cell_rect(i)) for i in range(xsession.CELL_COUNT)]
        for name, rect in places:
            with self.subTest(name):
                self.assertEqual(page.rect(name), rect)
        # The quote box and the counters are there, and hidden.
        for name in ("Text1(1)", "List1(0)"):
            with self.subTest(name):
                self.assertFalse(page.element(name).is_displayed())

    def test_one_file_that_loads_nothing(self):
        for path, hook in ((PAGE, False), (TEST_PAGE, True)):
            with self.subTest(os.path.basename(path)):
                self.browser.driver.get_log("browser")  # what earlier pages logged
                page = self.open(path)
                self.assertEqual(self.browser.js(
                    "return performance.getEntriesByType('resource').map(e => e.name)"), [])
                # Nor tried to: a load that failed or was refused would be logged here.
                self.assertEqual(self.browser.driver.get_log("browser"), [])
                self.assertEqual(page.has_test_hook(), hook, "the test build's hook")
                self.assertEqual(page.row(), ["0"] * xsession.CELL_COUNT)

    def test_task_statement_and_quote_at_start_up(self):
        page = self.open()
        self.assert_report(page, TASK_STATEMENT)
        self.assertEqual(page.core_text(1), QUOTE)
        self.assertEqual(page.shown_text("Text1(1)"), shown(QUOTE))
        self.assertEqual(page.focused(), EXPECTED["focusCycle"][0], "the focus at start-up")
        self.assertEqual(self.browser.js(
            "return document.getElementById('Text1(0)').scrollTop"), 0, "shown from its start")

    def test_output_box_wraps_and_scrolls(self):
        # Word wrap: no line runs past the box; a vertical scroll bar, there even when the
        # text fits, as wide as the window's.
        measure = ("const b = document.getElementById('Text1(0)'); const s = getComputedStyle(b);"
                   "return {bar: b.offsetWidth - b.clientWidth - parseFloat(s.borderLeftWidth)"
                   " - parseFloat(s.borderRightWidth), wide: b.scrollWidth - b.clientWidth,"
                   " tall: b.scrollHeight > b.clientHeight};")
        width = xsession.CONTROLS["Text1(0)"]["scrollBarWidth"]
        page = self.open(PAGE)
        self.assertEqual(page.js(measure), {"bar": width, "wide": 0, "tall": True},
                         "the task statement")
        page.click_control("Command1(1)")
        self.assertEqual(page.js(measure), {"bar": width, "wide": 0, "tall": False}, "empty")

    def test_digit_rows_and_their_reports(self):
        rows = [(name, clicks, crlf(*lines)) for name, clicks, lines in xsession.REPORT_ROWS]
        for name, clicks, report in rows:
            for path in (TEST_PAGE, PAGE):
                with self.subTest(name, page=os.path.basename(path)):
                    page = self.open(path)
                    self.enter_row(page, clicks)
                    page.click_control("Command1(0)")
                    exact = path == TEST_PAGE
                    self.assert_report(page, report, exact)
                    counts = [str([n % 10 for n in clicks].count(k)) for k in range(10)]
                    self.assertEqual(page.js("return [...document.getElementById('List1(0)')"
                                             ".options].map(o => o.text)"), counts, "counters")
                    if exact:
                        self.assertEqual(page.core_rows(), counts, "counters in the core")

    def test_click_on_a_cell_leaves_the_report(self):
        page = self.open()
        page.click_control("Command1(0)")
        page.click_cell(5)
        self.assertEqual(page.caption(5), "1")
        self.assert_report(page, ZEROS_REPORT)

    def test_clear_button(self):
        rows = [
            ("right after start-up, the task statement goes", [0] * 11, False),
            ("after a check, cells back to 0", [1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 9], True),
        ]
        for name, clicks, check_first in rows:
            with self.subTest(name):
                page = self.open()
                self.enter_row(page, clicks)
                if check_first:
                    page.click_control("Command1(0)")
                page.click_control("Command1(1)")
                self.assert_report(page, "")
                self.assertEqual(page.row(), ["0"] * xsession.CELL_COUNT)
                page.click_control("Command1(0)")
                self.assert_report(page, ZEROS_REPORT)

    def test_every_click_counts(self):
        # A double click is two clicks, a triple click three; on a button as on a cell.
        page = self.open()
        page.click_cell(4, times=2)
        page.click_cell(6, times=3)
        self.assertEqual(page.row(), ["0", "0", "0", "0", "2", "0", "3", "0", "0", "0", "0"])
        page.click_control("Command1(1)", times=2)
        page.click_control("Command1(0)", times=2)
        self.assert_report(page, ZEROS_REPORT)

    def test_click_in_overlap_strip_reaches_right_hand_cell(self):
        # Cell i is clicked in its middle, then the column it shares with cell i + 1: if that
        # column belongs to the right-hand cell, both cells show 1.
        for i in (0, 4, 9):
            with self.subTest(strip=f"cells {i} and {i + 1}"):
                page = self.open()
                page.click_cell(i)
                left, top, _, height = xsession.cell_rect(i + 1)
                page.click(left, top + height // 2)
                expected = ["0"] * xsession.CELL_COUNT
                expected[i] = expected[i + 1] = "1"
                self.assertEqual(page.row(), expected)

    def test_typing_into_the_output_box_changes_nothing(self):
        keys = Keys
        page = self.open()
        page.click_control("Text1(0)")
        self.assertEqual(page.focused(), "Text1(0)")
        page.keys("12 абв", keys.ENTER, keys.BACKSPACE, keys.DELETE, (keys.CONTROL, "a"))
        # Selectable all the same: Ctrl+A selects the whole text.
        self.assertEqual(page.js("const box = document.activeElement;"
                                 "return [box.selectionStart, box.selectionEnd];"),
                         [0, len(shown(TASK_STATEMENT))])
        page.keys(keys.DELETE, (keys.CONTROL, "x"), (keys.CONTROL, "v"))
        self.assert_report(page, TASK_STATEMENT)
        page.click_control("Command1(0)")
        self.assert_report(page, ZEROS_REPORT)

    def test_tab_cycles_output_box_check_and_clear(self):
        keys = Keys
        cycle = EXPECTED["focusCycle"]
        page = self.open()
        # The focus starts in the output box, and clicks on cells leave it there.
        self.enter_row(page, [1, 1])
        self.assertEqual(page.focused(), cycle[0])
        focus = [page.focused()]
        for _ in range(len(cycle)):
            page.keys(keys.TAB)
            focus.append(page.focused())
        self.assertEqual(focus, cycle + cycle[:1], "forwards")
        back = [page.focused()]
        for _ in range(len(cycle)):
            page.keys((keys.SHIFT, keys.TAB))
            back.append(page.focused())
        self.assertEqual(back, [cycle[0]] + cycle[::-1], "backwards")
        # The space bar presses the focused button: a check, then a clear.
        page.keys(keys.TAB, " ")
        self.assert_report(page, crlf(HEADER, repeated(0, 9), repeated(1, 2), PLATEAU, pair(1),
                                      *[pair(0)] * 8))
        page.keys(keys.TAB, " ")
        self.assert_report(page, "")
        self.assertEqual(page.row(), ["0"] * xsession.CELL_COUNT)

    def test_colours_from_a_screenshot(self):
        page = self.open(PAGE)
        shot = self.browser.screenshot()
        left, top = page.origin
        for name, (x, y), colour in pixels.SAMPLES:
            with self.subTest(name):
                self.assertEqual(shot.pixel(int(left) + x, int(top) + y), colour, f"at {x}, {y}")

    def test_fonts_the_texts_are_drawn_in(self):
        page = self.open(PAGE)
        for name in ("Label1(0)", "Frame1", "Command1(0)", "Command1(1)", "Text1(0)", "Label2(0)"):
            with self.subTest(name):
                faces = websession.fonts_drawing(self.browser, name)
                self.assertTrue(faces, "no text drawn")
                self.assertLessEqual(faces, {"Times New Roman", "Liberation Serif", "Tinos"})
        size = page.js("return getComputedStyle(document.getElementById('Label2(0)')).fontSize")
        self.assertEqual(size, f"{xsession.CELLS['fontPixels']}px", "the digits' size")


if __name__ == "__main__":
    unittest.main(verbosity=2)
