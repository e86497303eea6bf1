"""The end-to-end driver's own promises: a clear failure instead of a hang when no window
appears, and no process left behind, also when the test itself is stopped or killed.

Usage: test_harness.py SORAVIN_BINARY [unittest options]
"""

import os
import signal
import subprocess
import sys
import textwrap
import time
import unittest

from xsession import App, Display, E2EError, alive, wait_gone

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"
HERE = os.path.dirname(os.path.abspath(__file__))


class HarnessTest(unittest.TestCase):
    def test_program_without_a_window_fails_clearly(self):
        rows = [
            ("exits at once", "sh", ["-c", "echo no display here; exit 3"], 20,
             "exited with code 3 before its window appeared. Its output:\nno display here"),
            ("runs on without a window", "sleep", ["60"], 1, "no window of sleep appeared"),
        ]
        with Display() as display:
            for name, binary, args, timeout, message in rows:
                with self.subTest(name):
                    started = time.monotonic()
                    app = App(display, binary, timeout=timeout, args=args)
                    with self.assertRaises(E2EError) as raised:
                        app.__enter__()
                    self.assertIn(message, str(raised.exception))
                    self.assertLess(time.monotonic() - started, timeout + 5)
                    self.assertFalse(alive(app.process.pid), "the program was left running")
            server = display.server
        self.assertFalse(alive(server.pid), "Xvfb was left running")

    def test_stopped_test_leaves_no_process(self):
        # A test that holds an X server and the program, then is ended from outside.
        script = textwrap.dedent(f"""
            import sys, time
            sys.path.insert(0, {HERE!r})
            from xsession import App, Display
            with Display() as display, App(display, {BINARY!r}) as app:
                print(display.server.pid, app.process.pid, flush=True)
                time.sleep(60)
            """)
        for name, sig in [("terminated", signal.SIGTERM), ("killed", signal.SIGKILL)]:
            with self.subTest(name):
                test = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                                        text=True)
                try:
                    pids = [int(pid) for pid in test.stdout.readline().split()]
                    self.assertEqual(len(pids), 2, "the test did not start its processes")
                    test.send_signal(sig)
                    test.wait(10)
                    self.assertEqual(wait_gone(pids), [], "processes left running")
                finally:
                    test.kill()
                    test.wait()
                    test.stdout.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
