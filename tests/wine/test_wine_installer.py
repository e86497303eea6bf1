"""The Soravin installer under Wine, as a user or a deployment tool runs it: it speaks Bulgarian,
a silent install puts the program under Program Files with a Start-menu shortcut and an
Add/Remove Programs entry, the shortcut starts the installed program's window, and the
registered silent uninstall takes away everything the install added.

Usage: test_wine_installer.py SORAVIN_EXE PROBE_EXE SETUP_EXE NAME VERSION PUBLISHER_URL
           --html=[SORAVIN_HTML] [unittest options]
"""

import contextlib
import json
import ntpath
import os
import re
import sys
import time
import unittest

from winsession import (COMMAND_TIMEOUT, TITLE, WINDOW_TIMEOUT, Display, E2EError, WineApp,
                        WinePrefix, process_name)

EXE, PROBE, SETUP = (os.path.abspath(arg) for arg in sys.argv[1:4])
NAME, VERSION, PUBLISHER_URL = sys.argv[4:7]
HTML = sys.argv[7].removeprefix("--html=")  # empty: the packages have no browser version
del sys.argv[1:8]

INSTALL_DIR = rf"C:\Program Files\{NAME}"
PROGRAM = rf"{INSTALL_DIR}\soravin.exe"
UNINSTALLER = rf"{INSTALL_DIR}\uninstall.exe"
# All users' Start menu, where a per-machine install puts its shortcut.
SHORTCUT = rf"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\{NAME}.lnk"
UNINSTALL_KEY = rf"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\{NAME}"
INSTALL_TIMEOUT = 60.0

# What a prefix changes in its own temporary folders while it runs, not the installer's doing.
TEMP_FOLDERS = re.compile(r"^(windows/temp|users/[^/]+/(AppData/Local/)?Temp)(/|$)", re.I)


def unix_path(prefix, path):
    """Where a C:\\ path of the prefix is on Linux."""
    drive, rest = ntpath.splitdrive(path)
    assert drive.upper() == "C:", path
    return os.path.join(prefix.path, "drive_c", *rest.strip("\\").split("\\"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def registry_values(prefix, key):
    """A key's values as reg.exe shows them, {name: (type, data)}; None when there is no key."""
    result = prefix.run("reg", "query", key, check=False)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.decode("utf-8", errors="replace").splitlines():
        found = re.fullmatch(r"    (\S.*?)    (REG_\w+)    ?(.*)", line.rstrip("\r"))
        if found:
            values[found[1]] = (found[2], found[3])
    return values


def listed_programs(prefix):
    """The names Add/Remove Programs lists, as Wine's own uninstaller reads them."""
    shown = prefix.run("uninstaller", "--list").stdout.decode("utf-8", errors="replace")
    return [line.split("|||", 1)[1] for line in shown.splitlines() if "|||" in line]


def drive_tree(prefix):
    """Every file and folder of the prefix's drive C:, but its temporary folders."""
    root = os.path.join(prefix.path, "drive_c")
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            relative = os.path.relpath(os.path.join(folder, name), root)
            if not TEMP_FOLDERS.match(relative):
                found.add(relative)
    return found


def install(prefix):
    prefix.run(SETUP, "/S", timeout=INSTALL_TIMEOUT)


def setUpModule():
    # One boot for the file; each test class works in a copy of the untouched prefix.
    global _stack, _display, _booted
    with contextlib.ExitStack() as stack:
        _display = stack.enter_context(Display())
        _booted = stack.enter_context(WinePrefix(_display))
        _stack = stack.pop_all()
    print(f"\nWine prefix booted in {_booted.boot_seconds:.1f} s", file=sys.stderr)


def tearDownModule():
    _stack.close()


class _InPrefix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix(_display, like=_booted.path)
        cls.prefix.__enter__()
        cls.addClassCleanup(cls.prefix.__exit__, None, None, None)


class InstallTest(_InPrefix):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        install(cls.prefix)

    def test_files_under_program_files(self):
        folder = unix_path(self.prefix, INSTALL_DIR)
        expected = {"soravin.exe", "uninstall.exe"} | ({"soravin.html"} if HTML else set())
        self.assertEqual(set(os.listdir(folder)), expected)
        rows = [("soravin.exe", EXE)] + ([("soravin.html", HTML)] if HTML else [])
        for name, built in rows:
            with self.subTest(name):
                self.assertTrue(read(os.path.join(folder, name)) == read(built),
                                f"the installed {name} differs from {built}")
        with self.subTest("the uninstaller is a program"):
            self.assertEqual(read(os.path.join(folder, "uninstall.exe"))[:2], b"MZ")

    def test_uninstall_entry(self):
        values = registry_values(self.prefix, UNINSTALL_KEY)
        self.assertIsNotNone(values, f"no key {UNINSTALL_KEY}")
        rows = [
            ("DisplayName", ("REG_SZ", NAME)),
            ("DisplayVersion", ("REG_SZ", VERSION)),
            ("DisplayIcon", ("REG_SZ", PROGRAM + ",0")),
            ("Publisher", ("REG_SZ", PUBLISHER_URL)),
            ("URLInfoAbout", ("REG_SZ", PUBLISHER_URL)),
            ("InstallLocation", ("REG_SZ", INSTALL_DIR)),
            ("UninstallString", ("REG_SZ", f'"{UNINSTALLER}"')),
            ("QuietUninstallString", ("REG_SZ", f'"{UNINSTALLER}" /S')),
            ("NoModify", ("REG_DWORD", "0x1")),
            ("NoRepair", ("REG_DWORD", "0x1")),
        ]
        for name, expected in rows:
            with self.subTest(name):
                self.assertEqual(values.get(name), expected)
        with self.subTest("EstimatedSize, in KiB"):
            folder = unix_path(self.prefix, INSTALL_DIR)
            files = [os.path.join(folder, name) for name in os.listdir(folder)]
            kib = sum(os.path.getsize(path) for path in files) / 1024
            self.assertLessEqual(abs(int(values["EstimatedSize"][1], 16) - kib), len(files),
                                 values["EstimatedSize"])
        with self.subTest("listed in Add/Remove Programs"):
            self.assertIn(NAME, listed_programs(self.prefix))

    def test_shortcut_starts_the_installed_program(self):
        self.assertTrue(os.path.isfile(unix_path(self.prefix, SHORTCUT)), SHORTCUT)
        # As a click on the shortcut does: the shell resolves it, starts its target and returns.
        self.prefix.run("start", SHORTCUT)
        window = self.wait_for_window()
        started = [" ".join(self.command_line(pid)) for pid in self.prefix.processes()
                   if process_name(pid) == "soravin.exe"]
        self.assertEqual(window["caption"], TITLE)
        self.assertEqual(started, [PROGRAM])

    def wait_for_window(self):
        """The probe's answer on the program's window, once it is shown."""
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while True:
            found = self.prefix.run(PROBE, "--caption", TITLE, "--wait", "1", "window",
                                    check=False, timeout=COMMAND_TIMEOUT)
            window = json.loads(found.stdout.decode().splitlines()[0]) if found.stdout else {}
            if window.get("visible"):
                return window
            if time.monotonic() > deadline:
                self.fail(f"no window '{TITLE}' within {WINDOW_TIMEOUT:.0f} s: {window}")

    def test_installer_speaks_bulgarian(self):
        # Whatever the language of Windows (the prefix's is English): NSIS's Bulgarian texts,
        # whose caption ends in a space.
        with WineApp(self.prefix, SETUP, PROBE, caption=f"Инсталиране на {NAME} ") as setup:
            rows = [("next button", 1, "Н&апред >"), ("cancel button", 2, "&Отказ"),
                    ("welcome title", 1201, f"Добре дошли в Съветника за инсталиране на {NAME}!")]
            for name, control_id, text in rows:
                with self.subTest(name):
                    self.assertEqual(setup.text(control_id), text)

    @staticmethod
    def command_line(pid):
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return [arg.decode(errors="replace") for arg in f.read().split(b"\0") if arg]


class UninstallTest(_InPrefix):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.before = drive_tree(cls.prefix)
        install(cls.prefix)
        cls.installed = drive_tree(cls.prefix)
        # The command Add/Remove Programs runs for a silent uninstall, as the install wrote it.
        command = registry_values(cls.prefix, UNINSTALL_KEY)["QuietUninstallString"][1]
        program, options = re.fullmatch(r'"([^"]+)"\s*(.*)', command).groups()
        cls.prefix.run(program, *options.split(), timeout=INSTALL_TIMEOUT)
        cls.wait_for_uninstaller()

    @classmethod
    def wait_for_uninstaller(cls):
        """An NSIS uninstaller copies itself to the temporary folder (~nsu*.tmp), starts the copy
        and returns at once: its work is done when the copy has ended."""
        deadline = time.monotonic() + INSTALL_TIMEOUT
        folder = unix_path(cls.prefix, INSTALL_DIR)
        while os.path.exists(folder) or any(
                "~nsu" in " ".join(InstallTest.command_line(pid))
                for pid in cls.prefix.processes()):
            if time.monotonic() > deadline:
                raise E2EError(f"the uninstaller did not finish within {INSTALL_TIMEOUT:.0f} s")
            time.sleep(0.1)

    def test_everything_installed_is_gone(self):
        # Not gone for want of having come: the install did add the program.
        self.assertIn(f"Program Files/{NAME}/soravin.exe", self.installed - self.before)
        rows = [
            ("the program's folder", os.path.exists(unix_path(self.prefix, INSTALL_DIR)), False),
            ("the shortcut", os.path.exists(unix_path(self.prefix, SHORTCUT)), False),
            ("the registry key", registry_values(self.prefix, UNINSTALL_KEY), None),
            ("the Add/Remove Programs entry", NAME in listed_programs(self.prefix), False),
            ("no file or folder left on C:", sorted(drive_tree(self.prefix) - self.before), []),
        ]
        for name, seen, expected in rows:
            with self.subTest(name):
                self.assertEqual(seen, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
