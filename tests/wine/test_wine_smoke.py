"""The Windows program under Wine, seen from outside: its window appears with the caption and
client size it must have, a real click on a digit cell reaches it, the probe reads its controls
exactly, and nothing of the prefix is left behind, also when the test is stopped or killed.

Usage: test_wine_smoke.py SORAVIN_EXE PROBE_EXE [unittest options]
"""

import contextlib
import json
import os
import re
import signal
import struct
import subprocess
import sys
import textwrap
import time
import unittest

import pefile

from winsession import (CONTROL_IDS, EXPECTED, TITLE, Display, WineApp, WinePrefix, alive,
                        cell_id, process_name, server_dir)

EXE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.exe"
PROBE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "probe.exe"
HERE = os.path.dirname(os.path.abspath(__file__))

WS_THICKFRAME, WS_MAXIMIZEBOX, WS_CAPTION = 0x00040000, 0x00010000, 0x00C00000
RT_ICON = 3
SS_NOTIFY = 0x0100
# What a prefix runs besides the program: none of it may outlive the test.
WINE_PROCESSES = {"wineserver64", "services.exe", "winedevice.exe", "explorer.exe"}


def file_icon(exe):
    """The program file's 32 x 32 icon image, 8 bits a pixel with a mask, as ARGB rows from
    the top: transparent where the mask says so."""
    pe = pefile.PE(exe, fast_load=True)
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    [icons] = [e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries if e.id == RT_ICON]
    entry = icons.directory.entries[0].directory.entries[0].data.struct
    image = pe.get_data(entry.OffsetToData, entry.Size)
    header, width, height, _, bits = struct.unpack_from("<IiiHH", image)
    height //= 2  # the colours and the mask
    palette = image[header:header + 4 * 256]
    colours = header + 4 * 256
    mask = colours + width * height
    mask_stride = (width + 31) // 32 * 4
    pixels = []
    for y in range(height - 1, -1, -1):  # bottom-up
        for x in range(width):
            b, g, r = palette[4 * image[colours + y * width + x]:][:3]
            clear = image[mask + y * mask_stride + x // 8] >> (7 - x % 8) & 1
            pixels.append(0 if clear else 0xFF000000 | r << 16 | g << 8 | b)
    return width, height, pixels


def window_icons(display, window):
    """The icons Wine gives the window's X window (_NET_WM_ICON), by size."""
    text = display.run("xprop", "-notype", "-id", window, "32c", "_NET_WM_ICON")
    numbers = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])]
    icons = {}
    while numbers:
        width, height = numbers[:2]
        icons[(width, height)] = numbers[2:2 + width * height]
        numbers = numbers[2 + width * height:]
    return icons


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def left_behind(pids, paths, timeout=15.0):
    """What is still there after the timeout: live processes, and folders."""
    wait_until(lambda: not any(alive(pid) for pid in pids)
               and not any(os.path.exists(path) for path in paths), timeout)
    return ([pid for pid in pids if alive(pid)], [path for path in paths if os.path.exists(path)])


class _Shared:
    """One Xvfb, one booted prefix and one run of the program for the whole file."""

    stack = None

    @classmethod
    def start(cls):
        if cls.stack is not None:
            return
        with contextlib.ExitStack() as stack:
            cls.display = stack.enter_context(Display())
            cls.prefix = stack.enter_context(WinePrefix(cls.display))
            cls.app = stack.enter_context(WineApp(cls.prefix, EXE, PROBE))
            cls.stack = stack.pop_all()
        print(f"\nWine prefix booted in {cls.prefix.boot_seconds:.1f} s", file=sys.stderr)


def tearDownModule():
    if _Shared.stack is not None:
        _Shared.stack.close()


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _Shared.start()
        cls.display, cls.app = _Shared.display, _Shared.app

    def test_window_is_found_by_its_caption(self):
        self.assertEqual(self.app.window_info()["caption"], TITLE)
        # Through X as well: Wine names the X window after the caption.
        pattern = re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", TITLE)
        found = self.display.run("xdotool", "search", "--onlyvisible", "--name", pattern).split()
        names = [self.display.run("xdotool", "getwindowname", window).strip()
                 for window in found]
        self.assertIn(TITLE, names)

    def test_prefix_settings(self):
        # Wine places its windows itself, with no window manager; Times New Roman is drawn in
        # Liberation Serif, which has its metrics.
        rows = [(r"HKCU\Software\Wine\X11 Driver", "Managed", "N"),
                (r"HKCU\Software\Wine\Fonts\Replacements", "Times New Roman",
                 "Liberation Serif")]
        for key, name, value in rows:
            with self.subTest(name):
                shown = _Shared.prefix.run("reg", "query", key, "/v", name).stdout.decode()
                self.assertRegex(shown, rf"{re.escape(name)}\s+REG_SZ\s+{re.escape(value)}\r?\n")

    def test_window_frame(self):
        window = self.app.window_info()
        left, top, width, height = window["window"]
        screen_width, screen_height = window["screenSize"]
        rows = [
            ("client size", tuple(window["client"][2:]), tuple(EXPECTED["size"])),
            ("title bar", bool(window["style"] & WS_CAPTION), True),
            ("no sizing border", bool(window["style"] & WS_THICKFRAME), False),
            ("no maximize box", bool(window["style"] & WS_MAXIMIZEBOX), False),
            # Centred to the pixel, allowing for an odd difference of sizes.
            ("centred across", abs(2 * left + width - screen_width) <= 1, True),
            ("centred down", abs(2 * top + height - screen_height) <= 1, True),
        ]
        for name, seen, expected in rows:
            with self.subTest(name):
                self.assertEqual(seen, expected, window)

    def test_window_icon_is_the_files(self):
        # What a task bar shows: Wine hands the window's icon to X.
        [window] = self.display.run("xdotool", "search", "--name",
                                    "^" + re.escape(TITLE) + "$").split()
        icons = window_icons(self.display, window)
        width, height, pixels = file_icon(EXE)
        self.assertIn((width, height), icons)
        self.assertEqual(icons[(width, height)], pixels)

    def test_probe_reads_every_control(self):
        # Texts come back exactly, CR LF line ends and all; hidden controls are not visible.
        rows = [(name, CONTROL_IDS[name], control) for name, control in
                ((c["name"], c) for c in EXPECTED["controls"])]
        # The cells' start-up digit is the click test's to check: it may have run first.
        rows += [(f"Label2({i})", cell_id(i), {}) for i in range(EXPECTED["cells"]["count"])]
        for name, control_id, control in rows:
            with self.subTest(name):
                child = self.app.child(control_id)
                self.assertEqual(child["visible"], control.get("visible", True))
                if "text" in control:
                    self.assertEqual(child["text"], control["text"])
        with self.subTest("cells tell of clicks"):
            self.assertTrue(self.app.child(cell_id(0))["style"] & SS_NOTIFY)

    def test_click_on_a_cell_reaches_the_program(self):
        # The first and the last cell, each with its neighbour, which must not change: a
        # click that lands a cell off shows there.
        last = EXPECTED["cells"]["count"] - 1
        for cell, neighbour in [(0, 1), (last, last - 1)]:
            with self.subTest(cell=cell):
                self.assertEqual(self.app.text(cell_id(cell)), "0")
                self.app.click_control(cell_id(cell))
                self.assertEqual(self.app.wait_for_text(cell_id(cell), "1"), "1")
                self.assertEqual(self.app.text(cell_id(neighbour)), "0")


class CleanUpTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _Shared.start()

    def assert_wine_processes(self, names):
        self.assertLessEqual(WINE_PROCESSES, set(names.values()), names)
        self.assertIn(os.path.basename(EXE), names.values())

    def test_prefix_ends_with_its_session(self):
        with WinePrefix(_Shared.display, like=_Shared.prefix.path) as prefix, \
                WineApp(prefix, EXE, PROBE):
            names = {pid: process_name(pid) for pid in prefix.processes()}
            paths = [prefix.root, os.path.dirname(server_dir(prefix.path))]
        self.assert_wine_processes(names)
        self.assertEqual(left_behind(list(names), paths), ([], []))

    def test_stopped_test_leaves_nothing(self):
        # A test that holds a prefix and the program, then is ended from outside.
        script = textwrap.dedent(f"""
            import json, os, sys, time
            sys.path.insert(0, {HERE!r})
            from winsession import Display, WineApp, WinePrefix, process_name, server_dir
            with Display() as display, \\
                    WinePrefix(display, like={_Shared.prefix.path!r}) as prefix, \\
                    WineApp(prefix, {EXE!r}, {PROBE!r}) as app:
                names = {{pid: process_name(pid) for pid in prefix.processes()}}
                names[display.server.pid] = "Xvfb"
                paths = [prefix.root, os.path.dirname(server_dir(prefix.path))]
                print(json.dumps([names, paths]), flush=True)
                time.sleep(60)
            """)
        for name, sig in [("terminated", signal.SIGTERM), ("killed", signal.SIGKILL)]:
            with self.subTest(name):
                test = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                                        text=True)
                try:
                    line = test.stdout.readline()
                    self.assertTrue(line, "the test did not start its prefix and program")
                    names, paths = json.loads(line)
                    names = {int(pid): program for pid, program in names.items()}
                    self.assert_wine_processes(names)
                    test.send_signal(sig)
                    test.wait(20)
                    self.assertEqual(left_behind(list(names), paths), ([], []))
                finally:
                    test.kill()
                    test.wait()
                    test.stdout.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
