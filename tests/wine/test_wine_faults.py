"""A run-time error in soravin.exe under Wine: shown in a Bulgarian message box over the
window, and survived. The program is a test build of it (faults_main.cpp) in which the n-th
control operation of every event fails.

Usage: test_wine_faults.py SORAVIN_EXE PROBE_EXE SORAVIN_FAULTS_EXE [unittest options]
"""

import json
import os
import sys
import time
import unittest

from winsession import CONTROL_IDS, E2EError, PrefixTestCase, cell_id

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import xsession  # noqa: E402

# The real program is not run here; the test build is the same window made from the same parts.
sys.argv.pop(1)
PROBE = os.path.abspath(sys.argv.pop(1))
EXE = os.path.abspath(sys.argv.pop(1))

OUTPUT_BOX = CONTROL_IDS["Text1(0)"]
CHECK = CONTROL_IDS["Command1(0)"]
HEADER = xsession.EXPECTED["report"]["header"]
ERROR_CAPTION = "Soravin"
OK_BUTTON = 1  # IDOK
BOX_TEXT = 0xFFFF  # a message box's text


class WineFaultTest(PrefixTestCase):
    exe, probe = EXE, PROBE

    def error_box(self, app, wait=10.0):
        """The message box's controls by ID, or None when there is none."""
        answers = self.prefix.run(PROBE, "--caption", ERROR_CAPTION, "--wait", str(wait),
                                  "window", "children", check=False,
                                  timeout=wait + 20).stdout.decode("utf-8").splitlines()
        answers = [json.loads(line) for line in answers]
        if not answers[0].get("found", True):
            return None
        self.assertEqual(answers[0]["class"], "#32770", "a message box")
        return {child["id"]: child for child in answers[1]["children"]}

    def wait_closed(self, app, timeout=10.0):
        if app.wait_for(lambda: self.error_box(app, wait=0), None, timeout) is not None:
            raise E2EError("the message box stayed open")

    def press(self, control):
        left, top, width, height = control["screen"]
        self.display.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2),
                         "click", "1")

    def test_error_is_shown_and_the_program_goes_on(self):
        # The failing operation of "Провери" (the cells' clicks have fewer), its report, and
        # what the output box keeps of what the handler wrote before it failed.
        rows = [
            (4, "Грешка при изпълнение 5: Операцията с List1(0) не успя", HEADER + "\r\n"),
            (40, "Грешка при изпълнение 5: Операцията с Label2(6) не успя", HEADER + "\r\n"),
        ]
        for fail_at, report, kept in rows:
            with self.subTest(fail_at=fail_at), self.run_program(args=[str(fail_at)]) as app:
                app.click_control(CHECK)
                box = self.error_box(app)
                self.assertIsNotNone(box, "no message box")
                self.assertEqual(box[BOX_TEXT]["text"], report)
                self.assertEqual(box[OK_BUTTON]["text"], "Добре")
                self.assertEqual(app.text(OUTPUT_BOX), kept)

                # The window waits for the box: a click on a cell does nothing meanwhile.
                app.click_control(cell_id(3))
                time.sleep(0.3)
                self.assertEqual(app.text(cell_id(3)), "0")

                self.press(box[OK_BUTTON])
                self.wait_closed(app)
                self.assertTrue(app.is_running())
                # Too few operations for the fault: a click on a cell works as ever.
                app.click_control(cell_id(3))
                self.assertEqual(app.wait_for_text(cell_id(3), "1"), "1")
                self.assertEqual(app.text(OUTPUT_BOX), kept)

                # The next error is reported again, and the keyboard closes its box too.
                app.click_control(CHECK)
                box = self.error_box(app)
                self.assertIsNotNone(box, "no second message box")
                self.assertEqual(box[BOX_TEXT]["text"], report)
                self.display.run("xdotool", "key", "Return")
                self.wait_closed(app)
                self.assertTrue(app.is_running())


if __name__ == "__main__":
    unittest.main(verbosity=2)
