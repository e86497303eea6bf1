"""The program as a user meets it: the real binary in its own X server, driven from outside.

Usage: test_window.py SORAVIN_BINARY [unittest options]
"""

import sys
import unittest

import xsession
from xsession import EXPECTED, RECTS, App, Display, pair_line as pair, repeated_line as repeated

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"

TASK_STATEMENT = xsession.shown_text("Text1(0)")

REPORT = EXPECTED["report"]
HEADER, PLATEAU, NO_PAIR = REPORT["header"], REPORT["plateau"], REPORT["noPair"]


def box(*lines):
    """The output box's text as copied: every line ends with LF, the CR being dropped."""
    return xsession.report_text(lines, "\n")


ZEROS_REPORT = box(HEADER, repeated(0, 11), PLATEAU, *[pair(0)] * 10)


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Display(1280, 1024, dpi=96).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.display.__exit__(None, None, None)

    def start(self):
        app = App(self.display, BINARY)
        app.__enter__()
        self.addCleanup(app.__exit__, None, None, None)
        return app

    def enter_row(self, app, clicks):
        """Clicks every cell as often as the row says; a cell shows its count modulo 10."""
        for i, times in enumerate(clicks):
            app.click_cell(i, times)

    def test_window_size_title_and_place(self):
        app = self.start()
        self.assertEqual((app.width, app.height), xsession.FORM_SIZE, "client area")
        self.assertEqual(self.display.run("xdotool", "getwindowname", app.window).strip(),
                         xsession.TITLE)
        # Centred on the 1280 x 1024 screen, to the pixel that rounding allows.
        self.assertAlmostEqual(app.left, (1280 - app.width) / 2, delta=1)
        self.assertAlmostEqual(app.top, (1024 - app.height) / 2, delta=1)
        hints = self.display.run("xprop", "-id", app.window, "WM_NORMAL_HINTS")
        size = "{} by {}".format(*xsession.FORM_SIZE)
        self.assertIn(f"program specified minimum size: {size}", hints)
        self.assertIn(f"program specified maximum size: {size}", hints)

    def test_task_statement_at_start_up(self):
        app = self.start()
        self.assertEqual(app.output_box_text(), TASK_STATEMENT)

    def test_digit_rows_and_their_reports(self):
        rows = [(name, clicks, box(*lines)) for name, clicks, lines in xsession.REPORT_ROWS]
        for name, clicks, report in rows:
            with self.subTest(name):
                app = self.start()
                self.enter_row(app, clicks)
                app.click_button("Command1(0)")
                self.assertEqual(app.output_box_text(), report)
                app.__exit__(None, None, None)

    def test_click_on_a_cell_leaves_the_report(self):
        app = self.start()
        app.click_button("Command1(0)")
        app.click_cell(5)
        self.assertEqual(app.output_box_text(), ZEROS_REPORT)

    def test_clear_button(self):
        rows = [
            ("right after start-up, the task statement goes", [0] * 11, False),
            ("after a check, cells back to 0", [1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 9], True),
        ]
        for name, clicks, check_first in rows:
            with self.subTest(name):
                app = self.start()
                self.enter_row(app, clicks)
                if check_first:
                    app.click_button("Command1(0)")
                app.click_button("Command1(1)")
                self.assertEqual(app.output_box_text(), "", "the box after clearing")
                app.click_button("Command1(0)")
                self.assertEqual(app.output_box_text(), ZEROS_REPORT, "a check after clearing")
                app.__exit__(None, None, None)

    def test_typing_into_the_output_box_changes_nothing(self):
        app = self.start()
        app.click(*xsession.centre(RECTS["Text1(0)"]))
        app.type("12 абв")
        app.key("Return", "BackSpace", "Delete", "ctrl+a", "Delete", "ctrl+x", "ctrl+v")
        self.assertEqual(app.output_box_text(), TASK_STATEMENT)
        app.click_button("Command1(0)")
        self.assertEqual(app.output_box_text(), ZEROS_REPORT, "the cells after typing")

    def test_tab_cycles_output_box_check_and_clear(self):
        app = self.start()
        # The focus starts in the output box, and clicks on cells leave it there.
        self.enter_row(app, [1, 1])
        app.key("Tab", "space")  # the check button: reports the pair of ones
        app.key("Tab", "space")  # the clear button: the row goes back to zeros
        self.enter_row(app, [1, 1])
        # From the clear button back round through the output box to the check button; a
        # row that had not been cleared would read 2 2 0 ... here.
        app.key("Tab", "Tab", "space")
        self.assertEqual(app.output_box_text(),
                         box(HEADER, repeated(0, 9), repeated(1, 2), PLATEAU, pair(1),
                             *[pair(0)] * 8))
        self.assertTrue(app.is_running())

    def test_click_in_overlap_strip_reaches_right_hand_cell(self):
        # Cell i is clicked in its middle, then the column it shares with cell i + 1: if that
        # column belongs to the right-hand cell, both cells show 1.
        rows = [
            ("strip of cells 0 and 1", 0,
             box(HEADER, repeated(0, 9), repeated(1, 2), PLATEAU, pair(1), *[pair(0)] * 8)),
            ("strip of cells 4 and 5", 4,
             box(HEADER, repeated(0, 9), repeated(1, 2), PLATEAU, *[pair(0)] * 3, pair(1),
                 *[pair(0)] * 4)),
            ("strip of cells 9 and 10", 9,
             box(HEADER, repeated(0, 9), repeated(1, 2), PLATEAU, *[pair(0)] * 8, pair(1))),
        ]
        for name, i, report in rows:
            with self.subTest(name):
                app = self.start()
                app.click_cell(i)
                left, top, _, height = xsession.cell_rect(i + 1)
                app.click(left, top + height // 2)
                app.click_button("Command1(0)")
                self.assertEqual(app.output_box_text(), report)
                app.__exit__(None, None, None)


if __name__ == "__main__":
    unittest.main(verbosity=2)
