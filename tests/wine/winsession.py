"""Runs the Windows soravin.exe under Wine in an Xvfb of its own, driven only from outside.

A WinePrefix is a fresh Wine configuration in a temporary folder, booted once and served by a
wineserver of its own. A WineApp is one run of a Windows program in it: its window and
controls are read by probe.exe (probe.cpp) from inside the prefix, and clicks go in as real X
input through xdotool at the controls' places on the screen, as a user's would.

Every process dies with the test. Wine's own processes (services, winedevice, explorer, the
program) leave their parent and outlive their wineserver, so each prefix has a watchdog
outside the test's process tree: when the test ends, however it ends, the watchdog kills
every process that runs in the prefix and removes the folder.
"""

import contextlib
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))

from xsession import (  # noqa: E402
    EXPECTED, TITLE, WINDOW_TIMEOUT, Display, E2EError, _die_with_parent, _Session, _stop, alive)

__all__ = ["Display", "E2EError", "EXPECTED", "TITLE", "CONTROL_IDS", "cell_id", "WinePrefix",
           "WineApp", "PrefixTestCase", "prefix_processes", "process_name", "server_dir",
           "alive"]

# The control IDs of soravin.exe's window (GetDlgCtrlID), by the names in expected_window.json.
CONTROL_IDS = {"Label1(0)": 100, "Frame1": 110, "Command1(0)": 300, "Command1(1)": 301,
               "Text1(0)": 400, "Text1(1)": 401, "List1(0)": 500}


def cell_id(i):
    return 200 + i


WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
BOOT_TIMEOUT = 90.0  # a first boot takes about 15 s on 2 cores
COMMAND_TIMEOUT = 20.0

REGISTRY = r"""Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"""


def prefix_processes(prefix):
    """The live processes that run in a prefix: Wine hands WINEPREFIX down to each of them."""
    marker = b"\0WINEPREFIX=" + os.fsencode(prefix) + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = b"\0" + f.read()
        except OSError:
            continue
        if marker in environ and alive(int(entry)):
            found.append(int(entry))
    return found


def process_name(pid):
    """A process's program name: "wineserver64", "services.exe", "soravin.exe"."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            program = f.read().split(b"\0")[0].decode(errors="replace")
    except OSError:
        return ""
    return program.replace("\\", "/").rsplit("/", 1)[-1]


def server_dir(prefix):
    """Where the prefix's wineserver keeps its socket, or None before it first starts.

    Debian's Wine puts it in a folder of its own under /tmp, named in the prefix's file
    "wineserver", in a subfolder named by the prefix's device and inode.
    """
    try:
        with open(os.path.join(prefix, "wineserver")) as f:
            name = f.read().strip()
    except FileNotFoundError:
        return None
    if not re.fullmatch(r"wine-[A-Za-z0-9]+", name):
        return None
    st = os.stat(prefix)
    return os.path.join("/tmp", name, f"server-{st.st_dev:x}-{st.st_ino:x}")


# The watchdog: detached from the test (a session of its own, its parent gone), it waits for
# the test to close its end of a pipe, or to die, then ends what is left and removes the folder.
_WATCHDOG = r"""
import os, shutil, signal, sys, time
sys.path.insert(0, sys.argv[3])
from winsession import prefix_processes, server_dir
root, prefix = sys.argv[1], sys.argv[2]
os.setsid()
if os.fork():
    os._exit(0)
os.chdir("/")
sys.stdin.buffer.read()
sockets = server_dir(prefix)
deadline = time.monotonic() + 10.0
while time.monotonic() < deadline:
    pids = prefix_processes(prefix)
    if not pids:
        break
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    time.sleep(0.05)
if sockets:
    shutil.rmtree(os.path.dirname(sockets), ignore_errors=True)
shutil.rmtree(root, ignore_errors=True)
print("done", flush=True)
"""


def _copy_prefix(source, target, old_home, new_home):
    """A booted prefix copied by hard links: Wine never writes its DLLs in place, and the
    registry files, which it replaces when it saves them, are copied outright."""
    shutil.copytree(source, target, symlinks=True, copy_function=os.link, dirs_exist_ok=True,
                    ignore=shutil.ignore_patterns("wineserver"))
    for name in os.listdir(source):
        if name.endswith(".reg") or name == ".update-timestamp":
            os.unlink(os.path.join(target, name))
            shutil.copy2(os.path.join(source, name), os.path.join(target, name))
    # The user's folders (Desktop, Documents, ...) are links to the home of the first prefix.
    for folder, dirs, files in os.walk(target):
        for name in dirs + files:
            path = os.path.join(folder, name)
            if os.path.islink(path) and os.readlink(path).startswith(old_home):
                link = new_home + os.readlink(path)[len(old_home):]
                os.unlink(path)
                os.symlink(link, path)


class WinePrefix(_Session):
    """A private, booted Wine prefix on a Display, with a wineserver of its own.

    like=the path of another booted prefix (WinePrefix.path) copies that one's boot instead of
    booting again: a test file boots once.
    """

    def __init__(self, display, like=None):
        self.display = display
        self.like = like
        self._stack = contextlib.ExitStack()

    def _start(self):
        self.root = tempfile.mkdtemp(prefix="soravin-wine-")
        self.path = os.path.join(self.root, "prefix")
        self.env = dict(
            self.display.env, HOME=self.root, WINEPREFIX=self.path, WINEDEBUG="-all",
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", WINESERVER=WINESERVER)
        self._start_watchdog()
        self.log = self._stack.enter_context(tempfile.TemporaryFile())
        started = time.monotonic()
        if self.like is None:
            self._boot()
        else:
            _copy_prefix(self.like, self.path, os.path.dirname(self.like), self.root)
        self.boot_seconds = time.monotonic() - started
        self.server = self._start_server("-p")
        self._stack.callback(self._end_server)

    def _start_watchdog(self):
        os.makedirs(self.path)
        here = os.path.dirname(os.path.abspath(__file__))
        launcher = subprocess.Popen(
            [sys.executable, "-c", _WATCHDOG, self.root, self.path, here],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            env={"PATH": self.env["PATH"], "PYTHONDONTWRITEBYTECODE": "1"})
        launcher.wait(10)
        self._watchdog = launcher
        self._stack.callback(self._end_watchdog)

    def _end_watchdog(self):
        self._watchdog.stdin.close()
        with self._watchdog.stdout:
            ready, _, _ = select.select([self._watchdog.stdout], [], [], 15.0)
            if not ready or self._watchdog.stdout.readline().strip() != b"done":
                raise E2EError(f"the prefix {self.root} was not cleaned up within 15 s")

    def _start_server(self, *options):
        """A wineserver in the foreground, our child, so it dies with the test; Debian's
        wrapper adds -p0 (end with the last client), which a later -p overrides."""
        server = subprocess.Popen([WINESERVER, "-f", *options], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                  preexec_fn=_die_with_parent)
        deadline = time.monotonic() + 10.0
        while not (server_dir(self.path)
                   and os.path.exists(os.path.join(server_dir(self.path), "socket"))):
            if server.poll() is not None or time.monotonic() > deadline:
                _stop(server)
                raise E2EError("wineserver did not start: " + self._log_text())
            time.sleep(0.02)
        return server

    def _boot(self):
        boot_server = self._start_server()
        try:
            self.run("wineboot", "-i", timeout=BOOT_TIMEOUT)
            registry = os.path.join(self.root, "settings.reg")
            with open(registry, "w", encoding="utf-16") as f:
                f.write(REGISTRY.replace("\n", "\r\n"))
            self.run("reg", "import", registry)
            # The boot's own processes end after it, and the server with the last of them,
            # having written the registry out.
            subprocess.run([WINESERVER, "-w"], env=self.env, timeout=BOOT_TIMEOUT,
                           preexec_fn=_die_with_parent)
            boot_server.wait(10)
        except subprocess.TimeoutExpired:
            raise E2EError("the Wine prefix did not finish booting: " + self._log_text()) from None
        finally:
            _stop(boot_server)

    def _end_server(self):
        with contextlib.suppress(subprocess.TimeoutExpired):
            subprocess.run([WINESERVER, "-k"], env=self.env, timeout=10.0,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=_die_with_parent)
        _stop(self.server, grace=5.0)

    def _log_text(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace").strip()

    def run(self, *args, timeout=COMMAND_TIMEOUT, check=True):
        """Runs a Windows program (a path or a name Wine knows) to its end; its output.

        The output goes through files, not pipes: a program that is the first in the prefix
        to need Wine's services or desktop starts them, and they inherit its standard output
        and would hold a pipe open long after it ended.
        """
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.Popen([WINE, *args], env=self.env, stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=err, preexec_fn=_die_with_parent)
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                _stop(process)
                running = ", ".join(process_name(pid) for pid in self.processes())
                raise E2EError(f"{' '.join(args)} did not finish within {timeout:.0f} s; "
                               f"running in the prefix: {running}") from None
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(args, process.returncode, out.read(), err.read())
        if check and result.returncode != 0:
            raise E2EError(f"{args[0]} failed ({result.returncode}): "
                           + result.stderr.decode(errors="replace"))
        return result

    def processes(self):
        return prefix_processes(self.path)


class WineApp(_Session):
    """One run of a Windows program in a WinePrefix, with its window found by the probe."""

    def __init__(self, prefix, exe, probe, caption=TITLE, timeout=WINDOW_TIMEOUT, args=()):
        self.prefix = prefix
        self.exe = exe
        self.probe_exe = probe
        self.caption = caption
        self.timeout = timeout
        self.args = list(args)
        self._stack = contextlib.ExitStack()

    def _start(self):
        self.log = self._stack.enter_context(tempfile.TemporaryFile())
        # The probe finds the window by its caption: an earlier run's, still going away,
        # must not be taken for this one's.
        deadline = time.monotonic() + self.timeout
        while self.probe("window", check=False)[0].get("found", True):
            if time.monotonic() > deadline:
                raise E2EError(f"a window '{self.caption}' is still open from an earlier run")
            time.sleep(0.1)
        self.process = subprocess.Popen([WINE, self.exe, *self.args], env=self.prefix.env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self._stack.callback(_stop, self.process)
        deadline = time.monotonic() + self.timeout
        while True:
            if self.process.poll() is not None:
                raise E2EError(f"{self.exe} exited with code {self.process.returncode} before "
                               f"its window appeared. Its output:\n{self.output()}")
            found = self.probe("window", wait=1.0, check=False)
            if found[0].get("visible"):
                self.window = found[0]
                return
            if time.monotonic() > deadline:
                raise E2EError(f"no window '{self.caption}' of {self.exe} appeared within "
                               f"{self.timeout:.0f} s. Its output:\n{self.output()}")

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace").strip()

    # What the probe reads.

    def probe(self, *queries, wait=0.0, check=True):
        """The probe's answers to the queries (probe.cpp lists them), one dict each."""
        for _ in range(3):
            result = self.prefix.run(self.probe_exe, "--caption", self.caption, "--wait",
                                     str(wait), *queries, timeout=wait + COMMAND_TIMEOUT,
                                     check=False)
            # The probe always says something, on stdout or, for a bad command line, on
            # stderr. Silence with a failure is Wine not starting it, seen now and then on a
            # loaded machine: that start is tried again.
            if result.returncode == 0 or result.stdout or result.stderr:
                break
        if check and result.returncode != 0 or result.returncode not in (0, 2, 3):
            raise E2EError(f"probe {' '.join(queries)} failed ({result.returncode}): "
                           + result.stdout.decode(errors="replace")
                           + result.stderr.decode(errors="replace"))
        return [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]

    def window_info(self):
        return self.probe("window")[0]

    def child(self, control_id):
        return self.probe("child", str(control_id))[0]

    def text(self, control_id):
        return self.child(control_id)["text"]

    def rows(self, control_id):
        return self.probe("rows", str(control_id))[0]["rows"]

    def wait_for(self, read, expected, timeout=5.0):
        """Reads until read() gives the expected value or time is up; returns the last value
        read."""
        deadline = time.monotonic() + timeout
        while True:
            seen = read()
            if seen == expected or time.monotonic() > deadline:
                return seen
            time.sleep(0.05)

    def wait_for_text(self, control_id, text, timeout=5.0):
        """Waits until a control shows a text; returns the last text seen."""
        return self.wait_for(lambda: self.text(control_id), text, timeout)

    # Input from outside, as real X events.

    def click_control(self, control_id, times=1):
        """Left clicks at the centre of a control, where the probe finds it on the screen."""
        left, top, width, height = self.child(control_id)["screen"]
        self._click_screen(left + width // 2, top + height // 2, times)

    def click(self, x, y, times=1):
        """Left clicks at a point of the client area, in its pixels at 96 dpi."""
        left, top, _, _ = self.window_info()["client"]
        self._click_screen(left + x, top + y, times)

    def _click_screen(self, x, y, times):
        self.prefix.display.run("xdotool", "mousemove", str(x), str(y),
                                "click", "--repeat", str(times), "--delay", "15", "1")

    def is_running(self):
        return self.process.poll() is None


class PrefixTestCase(unittest.TestCase):
    """Test cases that share one Xvfb and one booted prefix, and start runs of a program in
    it: `exe` and `probe` are the class's program and probe."""

    exe = probe = None

    @classmethod
    def setUpClass(cls):
        with contextlib.ExitStack() as stack:
            cls.display = stack.enter_context(Display())
            cls.prefix = stack.enter_context(WinePrefix(cls.display))
            cls.stack = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def start(self, exe=None, args=()):
        """A run of the program that lasts to the test's end. A subtest runs one of its own
        with `run_program` instead, ended before the next starts."""
        app = self.run_program(exe, args)
        app.__enter__()
        self.addCleanup(app.__exit__, None, None, None)
        return app

    def run_program(self, exe=None, args=()):
        """A run of the program (or of another, `exe`), as a context manager."""
        return WineApp(self.prefix, exe or self.exe, self.probe, args=args)
