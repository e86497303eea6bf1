"""The browser harness leaves nothing behind: a test killed outright (SIGKILL, as a runner's
time-out may do) loses its Chromium, every helper process of it, and its profile folder.

Usage: test_harness.py [unittest options]
"""

import os
import select
import signal
import subprocess
import sys
import unittest

from websession import wait_until, xsession

HERE = os.path.dirname(os.path.abspath(__file__))

# A test that starts its browser, says where it is, and waits to be killed.
VICTIM = r"""
import sys, time
sys.path.insert(0, sys.argv[1])
import websession
browser = websession.Browser().__enter__()
print(browser.dir, browser.chromium.pid, flush=True)
time.sleep(60)
"""


def group_members(group):
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.getpgid(int(entry)) == group and xsession.alive(int(entry)):
                    members.append(int(entry))
            except OSError:
                pass
    return members


class HarnessTest(unittest.TestCase):
    def test_a_killed_test_leaves_nothing(self):
        for signum in (signal.SIGKILL, signal.SIGTERM):
            with self.subTest(signal=signal.Signals(signum).name):
                victim = subprocess.Popen([sys.executable, "-c", VICTIM, HERE],
                                          stdout=subprocess.PIPE, text=True)
                try:
                    ready, _, _ = select.select([victim.stdout], [], [], 30.0)
                    self.assertTrue(ready, "the victim's browser did not start within 30 s")
                    folder, pid = victim.stdout.readline().split()
                    pid = int(pid)
                    self.assertTrue(os.path.isdir(folder))
                    self.assertGreater(len(group_members(pid)), 1, "Chromium and its helpers")
                    victim.send_signal(signum)
                    victim.wait(10)
                finally:
                    victim.kill()
                    victim.wait()
                    victim.stdout.close()
                wait_until(lambda: not group_members(pid), "the browser's processes to end", 10)
                wait_until(lambda: not os.path.exists(folder), "the profile to go", 10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
