"""A run-time error in the page: the test build of soravin.html makes the n-th control
operation of every event fail through the core's operation observer; the report is shown in
a Bulgarian dialog, read by a screen reader, and the page goes on.

Usage: test_faults.py SORAVIN_TEST_HTML [unittest options]
"""

import os
import sys
import unittest

from websession import ActionBuilder, BrowserTestCase, Keys, ax_tree, wait_until, xsession

TEST_PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin-test.html"

HEADER = xsession.EXPECTED["report"]["header"]
TASK_STATEMENT = xsession.CONTROLS["Text1(0)"]["text"]


class FaultTest(BrowserTestCase):
    def press_ok(self, page):
        """A real click on the dialog's button, where it is on the screen."""
        x, y = page.js("const r = document.getElementById('error-ok').getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];")
        actions = ActionBuilder(page.driver, duration=0)
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        actions.perform()

    def assert_dialog(self, page, report):
        dialog = wait_until(page.dialog, "the error dialog")
        self.assertEqual(dialog, {"report": report, "button": "Добре", "title": "Soravin"})
        tree = ax_tree(self.browser)
        shown = [n for n in tree.values() if n["role"] == "alertdialog" and not n["ignored"]]
        self.assertEqual([(n["name"], n["description"]) for n in shown], [("Soravin", report)],
                         "the dialog as a screen reader reads it")

    def test_error_is_shown_and_the_page_goes_on(self):
        # The failing operation, the control that performs it, the report, and what the
        # output box keeps of what the handler wrote before it failed.
        rows = [
            ("check fails at the counters", "Command1(0)", 4,
             "Грешка при изпълнение 5: Операцията с List1(0) не успя", HEADER + "\r\n"),
            ("check fails at a cell", "Command1(0)", 40,
             "Грешка при изпълнение 5: Операцията с Label2(6) не успя", HEADER + "\r\n"),
            # A clear sets the eleven cells (two operations each) before it empties the box.
            ("clear fails at the output box", "Command1(1)", 23,
             "Грешка при изпълнение 5: Операцията с Text1(0) не успя", TASK_STATEMENT),
        ]
        for name, control, fail_at, report, kept in rows:
            with self.subTest(name):
                page = self.browser.open(TEST_PAGE)
                page.click_cell(3, times=2)
                page.fail_at(fail_at)
                page.click_control(control)
                self.assert_dialog(page, report)
                self.assertEqual(page.core_text(0), kept)
                self.assertEqual(page.shown_text("Text1(0)"), kept.replace("\r\n", "\n"))
                self.assertEqual(page.focused(), "error-ok")
                if control == "Command1(1)":
                    self.assertEqual(page.row(), ["0"] * xsession.CELL_COUNT,
                                     "the cells it cleared before the failure")

                # The form waits for the dialog: a click on a cell does nothing meanwhile.
                before = page.caption(5)
                page.click_cell(5)
                self.assertEqual(page.caption(5), before)

                self.press_ok(page)
                wait_until(lambda: page.dialog() is None, "the dialog to close")
                self.assertEqual(page.focused(), control, "the focus back where it was")
                # Too few operations for the fault: a click on a cell works as ever.
                page.click_cell(5)
                self.assertEqual(page.caption(5), str((int(before) + 1) % 10))
                self.assertEqual(page.core_text(0), kept)

                # The next error is reported again, and the keyboard closes its dialog too.
                page.click_control(control)
                self.assert_dialog(page, report)
                page.keys(Keys.ENTER)
                wait_until(lambda: page.dialog() is None, "the dialog to close by Enter")

                # With the fault gone, the form works as ever.
                page.fail_at(0)
                page.click_control("Command1(0)")
                self.assertIsNone(page.dialog())
                self.assertTrue(page.core_text(0).startswith(HEADER + "\r\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
