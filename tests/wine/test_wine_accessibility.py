"""soravin.exe as a Windows screen reader meets it under Wine, through Active Accessibility:
each digit cell a push button named by its place and digit, pressed as a click does, and
heard (EVENT_OBJECT_NAMECHANGE, out of context) when its digit changes, and only then; the
system's own answers for the other controls. The probe asks from inside the prefix, as a
screen reader would; clicks go in through X from outside.

Usage: test_wine_accessibility.py SORAVIN_EXE PROBE_EXE [unittest options]
"""

import contextlib
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

from winsession import COMMAND_TIMEOUT, CONTROL_IDS, WINE, E2EError, PrefixTestCase, cell_id

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import xsession  # noqa: E402
from xsession import _die_with_parent, _stop, cell_name  # noqa: E402

EXE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.exe"
PROBE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "probe.exe"
# The test build of the program that makes errors (faults_main.cpp), built beside the probe.
FAULTS = os.path.join(os.path.dirname(PROBE), "soravin-faults.exe")
ERROR_CAPTION = "Soravin"
BOX_TEXT = 0xFFFF  # a message box's text

CELLS = 11
OUTPUT_BOX, QUOTE_BOX = CONTROL_IDS["Text1(0)"], CONTROL_IDS["Text1(1)"]
CHECK, CLEAR = CONTROL_IDS["Command1(0)"], CONTROL_IDS["Command1(1)"]
COUNTERS = CONTROL_IDS["List1(0)"]
TASK_STATEMENT = xsession.CONTROLS["Text1(0)"]["text"]
DEFAULT_ACTION = "Натискане"

# oleacc.h
ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_TEXT = 0x0A, 0x2B, 0x2A
STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSED, STATE_SYSTEM_READONLY = 0x1, 0x4, 0x40
STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_FOCUSABLE = 0x8000, 0x100000
OBJID_CLIENT, CHILDID_SELF = -4, 0

# A click on cell 6 after what a test listens for, and heard last: the name changes are heard
# in the order they were raised, so any that should not have been raised come before it.
def name_change(i, digit):
    """Cell i's name change as a screen reader hears it, with the name read then."""
    return (cell_id(i), OBJID_CLIENT, CHILDID_SELF, cell_name(i, digit))


FENCE = name_change(5, 1)

LISTEN_SECONDS = 15.0  # a bound: the probe stops as soon as it has heard what it waits for


class WineAccessibilityTest(PrefixTestCase):
    exe, probe = EXE, PROBE

    def acc(self, app, *control_ids):
        """What a screen reader reads of each control, in one run of the probe."""
        queries = [q for control_id in control_ids for q in ("acc", str(control_id))]
        answers = app.probe(*queries)
        for answer in answers:
            self.assertEqual(answer["hr"], 0, f"AccessibleObjectFromWindow: {answer}")
        return answers

    def press(self, app, *control_ids):
        """A screen reader's press on each control, in order, in one run of the probe."""
        queries = [q for control_id in control_ids for q in ("press", str(control_id))]
        for answer in app.probe(*queries):
            self.assertEqual(answer["hr"], 0, f"accDoDefaultAction: {answer}")

    def wait_for_names(self, app, digits):
        """The cells' names once their captions show the digits (a press is posted, so the
        program takes it after the probe's call returns)."""
        for i, digit in enumerate(digits):
            app.wait_for_text(cell_id(i), digit)
        return [answer["name"] for answer in self.acc(app, *map(cell_id, range(CELLS)))]

    @contextlib.contextmanager
    def listening(self, app, count):
        """The name changes the program raises while the block runs, as a list of (control
        ID, object, child, name read when heard) filled in when the block ends: the probe
        hooks them out of context and listens until `count` came for client areas."""
        heard = []
        with tempfile.TemporaryFile() as out:
            process = None
            for _ in range(3):  # Wine now and then fails to start a program, silently
                out.seek(0)
                out.truncate()
                process = subprocess.Popen(
                    [WINE, app.probe_exe, "--caption", app.caption, "listen",
                     str(LISTEN_SECONDS), str(count)],
                    env=self.prefix.env, stdin=subprocess.DEVNULL, stdout=out,
                    stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
                self.addCleanup(_stop, process)
                if self._hooked(process, out):
                    break
            else:
                raise E2EError("the probe did not start listening: " + self._lines(out))
            yield heard
            try:
                process.wait(LISTEN_SECONDS + COMMAND_TIMEOUT)
            except subprocess.TimeoutExpired:
                raise E2EError("the probe did not stop listening") from None
            result = json.loads(self._lines(out).splitlines()[-1])
            heard.extend((e["id"], e["object"], e["child"], e["name"]) for e in result["events"])
            self.assertTrue(result["complete"], f"heard only {heard}")

    @staticmethod
    def cells_heard(heard):
        """What was heard of the cells, of their windows as of their client areas."""
        return [change for change in heard if cell_id(0) <= change[0] < cell_id(CELLS)]

    @staticmethod
    def _lines(out):
        out.seek(0)
        return out.read().decode("utf-8", errors="replace")

    def _hooked(self, process, out):
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while time.monotonic() < deadline:
            lines = self._lines(out).splitlines()
            if lines:
                self.assertEqual(json.loads(lines[0]), {"query": "listen", "hooked": True},
                                 "SetWinEventHook")
                return True
            if process.poll() is not None:
                return False
            time.sleep(0.05)
        raise E2EError("the probe did not start listening within "
                       f"{COMMAND_TIMEOUT:.0f} s")

    def test_cells_read_as_push_buttons_named_by_place_and_digit(self):
        app = self.start()
        for i, cell in enumerate(self.acc(app, *map(cell_id, range(CELLS)))):
            with self.subTest(cell=i + 1):
                self.assertEqual(cell["name"], cell_name(i, 0))
                self.assertEqual(cell["role"], ROLE_SYSTEM_PUSHBUTTON)
                self.assertEqual(cell["defaultAction"], DEFAULT_ACTION)
                self.assertIsNone(cell["value"], "a cell has no value")
                self.assertEqual(cell["window"], cell_id(i), "WindowFromAccessibleObject")
                for state, what in [(STATE_SYSTEM_INVISIBLE, "invisible"),
                                    (STATE_SYSTEM_UNAVAILABLE, "unavailable"),
                                    (STATE_SYSTEM_READONLY, "read-only"),
                                    (STATE_SYSTEM_FOCUSABLE, "focusable")]:
                    self.assertFalse(cell["state"] & state, f"{what}: {cell['state']:#x}")

    def test_press_advances_the_digit_and_the_name_follows(self):
        app = self.start()
        # Cell i pressed i times; the last one 12 times, from 9 round to 0 and on to 2.
        presses = {i: i for i in range(5)}
        presses[10] = 12
        self.press(app, *[cell_id(i) for i, times in presses.items() for _ in range(times)])
        digits = [str(presses.get(i, 0) % 10) for i in range(CELLS)]
        self.assertEqual(self.wait_for_names(app, digits),
                         [cell_name(i, digit) for i, digit in enumerate(digits)])
        self.assertEqual([app.text(cell_id(i)) for i in range(CELLS)], digits, "the captions")
        # A press is a click: the report that follows counts the pressed digits.
        self.assertEqual(app.text(OUTPUT_BOX), TASK_STATEMENT, "a press leaves the report")
        app.click_control(CHECK)
        counts = [str(digits.count(str(k))) for k in range(10)]
        self.assertEqual(app.wait_for(lambda: app.rows(COUNTERS), counts), counts,
                         "the counters")

    def test_digit_change_is_announced_once(self):
        ways = [
            ("a click", lambda app: app.click_control(cell_id(2))),
            ("a screen reader's press", lambda app: self.press(app, cell_id(2))),
        ]
        for how, change in ways:
            with self.subTest(how), self.run_program() as app:
                with self.listening(app, 2) as heard:
                    change(app)
                    app.click_control(cell_id(5))
                self.assertEqual(app.wait_for_text(cell_id(2), "1"), "1")
                self.assertEqual(self.cells_heard(heard), [name_change(2, 1), FENCE])

    def test_clear_announces_only_the_cells_it_changes(self):
        rows = [
            ("a zero row: none", [], [FENCE]),
            ("cells 1 and 8 set: those two, back to 0", [0, 7],
             [name_change(0, 0), name_change(7, 0), FENCE]),
        ]
        for name, pressed, expected in rows:
            with self.subTest(name), self.run_program() as app:
                if pressed:
                    self.press(app, *map(cell_id, pressed))
                    for i in pressed:
                        app.wait_for_text(cell_id(i), "1")
                with self.listening(app, len(expected)) as heard:
                    app.click_control(CLEAR)
                    app.click_control(cell_id(5))
                self.assertEqual(self.cells_heard(heard), expected)

    def error_box_text(self, wait=10.0):
        """The text of the message box the program shows, or None when there is none."""
        answers = self.prefix.run(PROBE, "--caption", ERROR_CAPTION, "--wait", str(wait),
                                  "children", check=False, timeout=wait + COMMAND_TIMEOUT)
        lines = answers.stdout.decode("utf-8").splitlines()
        children = json.loads(lines[0]).get("children", []) if lines else []
        return next((c["text"] for c in children if c["id"] == BOX_TEXT), None)

    def close_error_box(self):
        self.display.run("xdotool", "key", "Return")
        deadline = time.monotonic() + 10.0
        while self.error_box_text(wait=0) is not None:
            if time.monotonic() > deadline:
                raise E2EError("the message box stayed open")
            time.sleep(0.1)

    def test_failing_press_is_reported_as_a_click(self):
        # The third control operation of a cell's event, setting its caption, fails.
        report = "Грешка при изпълнение 5: Операцията с Label2(2) не успя"
        with self.run_program(FAULTS, args=["3"]) as app:
            seen = {}
            # The press returns while the box is up: the event runs after the call.
            for how, change in [("press", lambda: self.press(app, cell_id(2))),
                                ("click", lambda: app.click_control(cell_id(2)))]:
                change()
                seen[how] = self.error_box_text()
                self.close_error_box()
            self.assertEqual(seen, {"press": report, "click": report})
            self.assertEqual(self.acc(app, cell_id(2))[0]["name"], cell_name(2, 0))
            self.assertTrue(app.is_running())

    def test_press_waits_like_a_click_while_an_error_is_shown(self):
        # The fourth operation fails: a cell's event has three, "Провери"'s more.
        with self.run_program(FAULTS, args=["4"]) as app:
            app.click_control(CHECK)
            self.assertIsNotNone(self.error_box_text(), "no message box")
            self.press(app, cell_id(4))
            self.close_error_box()
            # Presses arrive in order: once cell 6 shows its press, cell 5's has been taken.
            self.press(app, cell_id(5))
            self.assertEqual(app.wait_for_text(cell_id(5), "1"), "1")
            self.assertEqual(app.text(cell_id(4)), "0", "a press went in under the box")
            self.assertIsNone(self.error_box_text(wait=0))

    def test_other_controls_keep_the_systems_answers(self):
        app = self.start()
        check, clear, box, quote, counters = self.acc(app, CHECK, CLEAR, OUTPUT_BOX, QUOTE_BOX,
                                                      COUNTERS)
        # The system's object for a button: Windows reads it as a push button, Wine's
        # oleacc as a plain client area. Either way, not as a cell.
        for button, caption in [(check, "Провери"), (clear, "Чисти")]:
            with self.subTest(caption):
                self.assertEqual(button["name"], caption)
                self.assertIn(button["role"], (ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CLIENT))
                self.assertNotEqual(button["defaultAction"], DEFAULT_ACTION)
                self.assertFalse(button["state"] & STATE_SYSTEM_INVISIBLE)
        with self.subTest("output box"):
            self.assertEqual(box["role"], ROLE_SYSTEM_TEXT)
            self.assertEqual(box["value"], TASK_STATEMENT)
            self.assertTrue(box["state"] & STATE_SYSTEM_READONLY, f"{box['state']:#x}")
            self.assertTrue(box["state"] & STATE_SYSTEM_FOCUSED, f"{box['state']:#x}")
        for hidden in (quote, counters):
            with self.subTest("hidden", id=hidden["id"]):
                self.assertTrue(hidden["state"] & STATE_SYSTEM_INVISIBLE, f"{hidden['state']:#x}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
