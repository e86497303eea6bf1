"""The program started where it cannot open its window: one clear line and exit status 1,
not Qt's advice to reinstall it and an abort. And where it can, Qt's own start-up messages
still reach the terminal.

Usage: test_startup.py SORAVIN_BINARY [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest

from xsession import App, Display

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"

BULGARIAN = "не е намерен графичен дисплей"
ENGLISH = "No graphical display found"


def free_display_number():
    """A display number that no X server listens on."""
    for number in range(1000, 2000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return number
    raise RuntimeError("no free display number")


def run(env, timeout=20):
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
    with tempfile.TemporaryDirectory(prefix="soravin-start-") as home:
        base.update(HOME=home, XDG_RUNTIME_DIR=home)
        base.update(env)
        # Run in a scratch folder, where a core dump would land.
        result = subprocess.run([BINARY], env=base, cwd=home, capture_output=True,
                                timeout=timeout)
        leftovers = os.listdir(home)
    return result, leftovers


class StartupTest(unittest.TestCase):
    def test_no_display_is_said_in_one_line(self):
        number = free_display_number()
        rows = [
            ("DISPLAY not set", {}, "(DISPLAY is not set)"),
            ("no X server on the display", {"DISPLAY": f":{number}"}, f"(DISPLAY=:{number})"),
            # The value comes from outside; it is shown, but its control characters are not.
            ("control characters in DISPLAY", {"DISPLAY": f"\x1b[2J:{number}"},
             f"(DISPLAY=?[2J:{number})"),
        ]
        for name, env, shown in rows:
            with self.subTest(name):
                result, leftovers = run(env)
                self.assertEqual(result.returncode, 1, "exit status (negative: a signal)")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, f"not one line: {lines}")
                self.assertIn(BULGARIAN, lines[0])
                self.assertIn(ENGLISH, lines[0])
                self.assertTrue(lines[0].endswith(shown), lines[0])
                self.assertNotIn("Reinstalling", lines[0])
                self.assertEqual(result.stdout, b"")
                self.assertEqual(leftovers, [], "files left in the working folder")

    def test_other_platform_failures_keep_qts_account(self):
        result, _ = run({"QT_QPA_PLATFORM": "no-such-platform"})
        self.assertEqual(result.returncode, 1, "exit status (negative: a signal)")
        errors = result.stderr.decode()
        self.assertIn('Could not find the Qt platform plugin "no-such-platform"', errors)
        self.assertNotIn(ENGLISH, errors, "a missing plugin is not a missing display")
        self.assertIn("The window system could not be started.", errors.splitlines()[-1])

    def test_start_up_messages_reach_the_terminal(self):
        # Without XDG_RUNTIME_DIR Qt warns while the application starts; the warning is held
        # until the display has answered, then passed on.
        with Display() as display:
            del display.env["XDG_RUNTIME_DIR"]
            with App(display, BINARY) as app:
                self.assertIn("QStandardPaths: XDG_RUNTIME_DIR not set", app.output())

if __name__ == "__main__":
    unittest.main(verbosity=2)
