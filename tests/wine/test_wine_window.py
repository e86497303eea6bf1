"""soravin.exe as a user meets it under Wine: the real program in a prefix and an X server of
its own, clicked and typed into from outside, its texts read back exactly (CR LF kept) by the
probe from inside the prefix.

Usage: test_wine_window.py SORAVIN_EXE PROBE_EXE [unittest options]
"""

import os
import sys
import time
import unittest

from winsession import CONTROL_IDS, EXPECTED, PrefixTestCase, cell_id

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import pixels  # noqa: E402
import xsession  # noqa: E402
from xsession import pair_line as pair, repeated_line as repeated  # noqa: E402

EXE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.exe"
PROBE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "probe.exe"

OUTPUT_BOX = CONTROL_IDS["Text1(0)"]
CHECK, CLEAR = CONTROL_IDS["Command1(0)"], CONTROL_IDS["Command1(1)"]
REPORT = EXPECTED["report"]
TASK_STATEMENT = xsession.CONTROLS["Text1(0)"]["text"]


def crlf(*lines):
    """The output box's text as the program writes it: every line ends with CR LF."""
    return xsession.report_text(lines)


ZEROS_REPORT = crlf(REPORT["header"], repeated(0, 11), REPORT["plateau"], *[pair(0)] * 10)


class WineWindowTest(PrefixTestCase):
    exe, probe = EXE, PROBE

    def enter_row(self, app, clicks):
        """Clicks every cell as often as the row says; a cell shows its count modulo 10."""
        for i, times in enumerate(clicks):
            for _ in range(times):
                app.click_control(cell_id(i))
        self.assertEqual([app.wait_for_text(cell_id(i), str(n % 10)) for i, n in enumerate(clicks)],
                         [str(n % 10) for n in clicks], "the row")

    def check(self, app):
        app.click_control(CHECK)

    def report(self, app, expected):
        """The output box's text, waited for until it is the expected one or time is up."""
        return app.wait_for_text(OUTPUT_BOX, expected)

    def test_task_statement_at_start_up(self):
        app = self.start()
        self.assertEqual(app.text(OUTPUT_BOX), TASK_STATEMENT)
        self.assertEqual([app.text(cell_id(i)) for i in range(11)], ["0"] * 11)

    def test_digit_rows_and_their_reports(self):
        rows = [(name, clicks, crlf(*lines)) for name, clicks, lines in xsession.REPORT_ROWS]
        for name, clicks, expected in rows:
            with self.subTest(name), self.run_program() as app:
                self.enter_row(app, clicks)
                self.check(app)
                self.assertEqual(self.report(app, expected), expected)
                # The counters count the digits shown, a count of clicks modulo 10.
                counts = [str([n % 10 for n in clicks].count(k)) for k in range(10)]
                self.assertEqual(app.rows(CONTROL_IDS["List1(0)"]), counts, "the counters")
                self.assertFalse(app.child(CONTROL_IDS["List1(0)"])["visible"])
                self.assertFalse(app.child(CONTROL_IDS["Text1(1)"])["visible"])

    def test_clear_then_check(self):
        app = self.start()
        self.enter_row(app, [1, 2, 3])
        app.click_control(CLEAR)
        self.assertEqual(self.report(app, ""), "")
        self.assertEqual([app.wait_for_text(cell_id(i), "0") for i in range(11)], ["0"] * 11)
        self.check(app)
        self.assertEqual(self.report(app, ZEROS_REPORT), ZEROS_REPORT)
        # A click on a cell leaves the report as it was.
        app.click_control(cell_id(5))
        app.wait_for_text(cell_id(5), "1")
        self.assertEqual(app.text(OUTPUT_BOX), ZEROS_REPORT)

    def test_fast_double_click_counts_twice(self):
        app = self.start()
        app.click_control(cell_id(4), times=2)
        self.assertEqual(app.wait_for_text(cell_id(4), "2"), "2")

    def test_click_in_overlap_strip_reaches_right_hand_cell(self):
        app = self.start()
        left, top, _, height = xsession.cell_rect(1)
        app.click(left, top + height // 2)
        self.assertEqual(app.wait_for_text(cell_id(1), "1"), "1")
        self.assertEqual(app.text(cell_id(0)), "0")

    def test_typing_into_the_output_box_changes_nothing(self):
        app = self.start()
        app.click_control(OUTPUT_BOX)
        self.display.run("xdotool", "type", "--delay", "15", "12 abc")
        self.display.run("xdotool", "key", "--delay", "15", "Return", "BackSpace", "Delete",
                         "ctrl+a", "Delete", "ctrl+x", "ctrl+v")
        time.sleep(0.3)
        self.assertEqual(app.text(OUTPUT_BOX), TASK_STATEMENT)

    def test_colours_are_painted_solid(self):
        app = self.start()
        self.display.run("xdotool", "mousemove", "0", "0")
        time.sleep(0.5)
        left, top, _, _ = app.window_info()["client"]
        shot = self.display.screenshot()
        for name, (x, y), colour in pixels.SAMPLES:
            with self.subTest(name):
                self.assertEqual(shot.pixel(left + x, top + y), colour, f"at {x}, {y}")

    def test_tab_cycles_output_box_check_and_clear(self):
        app = self.start()
        focus = [app.probe("focus")[0]["id"]]
        for _ in range(3):
            self.display.run("xdotool", "key", "Tab")
            time.sleep(0.2)
            focus.append(app.probe("focus")[0]["id"])
        cycle = [CONTROL_IDS[name] for name in EXPECTED["focusCycle"]]
        self.assertEqual(focus, cycle + cycle[:1])


if __name__ == "__main__":
    unittest.main(verbosity=2)
