"""Drives the real soravin binary in its own Xvfb server, only from outside.

A Display is an Xvfb server on a display number it picks itself, with its screen kept in a
file so that screenshots need no extra tool. An App is one run of the program on it: its
window is found by the program's process id, clicks and keys go in through xdotool at the
layout's pixel places, and the output box's text comes back through the clipboard.

Every process started here dies with the test: each is stopped on exit, and each is told by
the kernel to end should the test itself be killed.
"""

import contextlib
import ctypes
import json
import os
import select
import signal
import struct
import subprocess
import tempfile
import time
import zlib

WINDOW_TIMEOUT = 20.0  # seconds for the window to appear; a slow CI machine needs a few
SETTLE_TIMEOUT = 5.0

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _stop_on_sigterm():
    # ctest and CI runners end a test with SIGTERM; turning it into an exception lets the
    # clean-up run.
    def handler(signum, frame):
        raise SystemExit(f"stopped by signal {signum}")

    signal.signal(signal.SIGTERM, handler)


_stop_on_sigterm()


# The window as the tests expect it, at 96 dpi, shared with the in-process tests.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                       "expected_window.json"), encoding="utf-8") as _file:
    EXPECTED = json.load(_file)

# Where the controls lie in the form's client area, in pixels at 96 dpi: left, top, width,
# height. Digit cell i starts at CELL_LEFT + CELL_STEP * i; each is CELL_WIDTH wide, so
# neighbours share one column, which belongs to the right-hand cell.
FORM_SIZE = tuple(EXPECTED["size"])
CONTROLS = {control["name"]: control for control in EXPECTED["controls"]}
RECTS = {name: tuple(control["rect"]) for name, control in CONTROLS.items()}
CELLS = EXPECTED["cells"]
CELL_LEFT, CELL_TOP, CELL_WIDTH, CELL_HEIGHT = CELLS["first"]
CELL_STEP, CELL_COUNT = CELLS["step"], CELLS["count"]
TITLE = EXPECTED["title"]


def cell_rect(i):
    return (CELL_LEFT + CELL_STEP * i, CELL_TOP, CELL_WIDTH, CELL_HEIGHT)


def cell_name(i, digit):
    """What a screen reader reads for cell i showing a digit."""
    return CELLS["accessibleName"].format(place=i + 1, digit=digit)


def shown_text(name):
    """A control's text at start-up as the window gives it back: lines end in LF alone."""
    return CONTROLS[name]["text"].replace("\r\n", "\n")


def repeated_line(digit, count):
    """A report's line for a digit that occurs more than once."""
    return EXPECTED["report"]["repeated"].format(digit=digit, count=count)


def pair_line(digit):
    """A report's line for a pair of equal neighbouring cells."""
    return EXPECTED["report"]["pair"].format(digit=digit)


def report_text(lines, line_end="\r\n"):
    """A report's text as the program writes it, every line ended with CR LF; with
    line_end="\n" as a text box shows it or the clipboard gives it back."""
    return "".join(line + line_end for line in lines)


def _report_rows():
    report = EXPECTED["report"]
    header, plateau, no_pair = report["header"], report["plateau"], report["noPair"]
    repeated, pair = repeated_line, pair_line
    return [
        ("start-up row, no clicks", [0] * 11,
         [header, repeated(0, 11), plateau, *[pair(0)] * 10]),
        ("pi row, three repeated digits, no pair", [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5],
         [header, repeated(1, 2), repeated(3, 2), repeated(5, 3), plateau, no_pair]),
        ("runs of zeros and sevens, one line per pair", [0, 0, 7, 7, 7, 1, 2, 3, 4, 5, 6],
         [header, repeated(0, 2), repeated(7, 3), plateau, pair(0), pair(7), pair(7)]),
        # 10 clicks come back to 0, 11 show 1 and 19 show 9; first and last are no pair.
        ("nine wraps to zero", [10, 11, 2, 3, 4, 5, 6, 7, 8, 19, 0],
         [header, repeated(0, 2), plateau, no_pair]),
    ]


# Rows of clicks on the cells (a click count for each), and the lines of the report that
# "Провери" writes for each row: the scenarios every window is checked with.
REPORT_ROWS = _report_rows()


def alive(pid):
    """Whether a process runs: one that has ended but is not reaped yet is a zombie, and not."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_gone(pids, timeout=5.0):
    """Waits, bounded, for the processes to end; returns those still running."""
    deadline = time.monotonic() + timeout
    while any(alive(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.05)
    return [pid for pid in pids if alive(pid)]


def centre(rect):
    left, top, width, height = rect
    return (left + width // 2, top + height // 2)


# Window managers to run the program under, each as started on a display of its own.
WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    # xfwm4 reads its settings from xfconfd, which it reaches over the session bus.
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
}


class E2EError(AssertionError):
    """A failure of the program seen from outside, with a message that says what is wrong."""


def _stop(process, grace=2.0):
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Image:
    """An RGB picture: a screenshot or a part of one."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i : i + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = 3 * (y * self.width + left)
            rows.append(self.rgb[start : start + 3 * width])
        return Image(width, height, b"".join(rows))

    def save_png(self, path):
        def chunk(kind, body):
            data = kind + body
            return struct.pack(">I", len(body)) + data + struct.pack(">I", zlib.crc32(data))

        stride = 3 * self.width
        raw = b"".join(
            b"\x00" + self.rgb[y * stride : (y + 1) * stride] for y in range(self.height)
        )
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


def _read_xwd(path):
    """The screen as Xvfb keeps it in its -fbdir file: an XWD dump, 32 bits per pixel."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[6], fields[11], fields[12]
    ncolours = fields[19]
    if bits_per_pixel != 32 or byte_order != 0:
        raise E2EError(f"unexpected screen format: {bits_per_pixel} bpp, byte order {byte_order}")
    start = header_size + 12 * ncolours
    rows = []
    for y in range(height):
        row = data[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]
        # Each pixel is B, G, R, unused: keep the first three bytes and swap red and blue.
        bgr = bytearray(3 * width)
        bgr[0::3], bgr[1::3], bgr[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(bytes(bgr))
    return Image(width, height, b"".join(rows))


class _Session(contextlib.AbstractContextManager):
    """Something started on entry whose parts _start() puts on self._stack, to be undone on
    exit, or at once when the start itself fails."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stack.close()
            raise
        return self

    def __exit__(self, *exc):
        self._stack.close()


class Display(_Session):
    """An Xvfb server of its own on a free display number, without a window manager."""

    def __init__(self, width=1280, height=1024, dpi=96):
        self.size = (width, height)
        self.dpi = dpi
        self._stack = contextlib.ExitStack()

    def _start(self):
        self.dir = self._stack.enter_context(tempfile.TemporaryDirectory(prefix="soravin-e2e-"))
        log = self._stack.enter_context(tempfile.TemporaryFile())
        read_end, write_end = os.pipe()
        width, height = self.size
        self.server = subprocess.Popen(
            # -noreset: by default the server resets when its last client leaves, and the
            # next program started in that moment could not connect.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-dpi", str(self.dpi), "-nolisten", "tcp", "-noreset", "-fbdir", self.dir],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        self._stack.callback(_stop, self.server)
        # Xvfb writes the display number it took once it accepts connections.
        with os.fdopen(read_end) as numbers:
            ready, _, _ = select.select([numbers], [], [], 10.0)
            number = numbers.readline().strip() if ready else ""
        if not number:
            _stop(self.server)
            log.seek(0)
            raise E2EError("Xvfb did not start: " + log.read().decode(errors="replace"))
        self.name = ":" + number
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.name,
            "HOME": self.dir,
            "XDG_RUNTIME_DIR": self.dir,
            "LANG": "C.UTF-8",
        }

    def run(self, *args, input=None, timeout=10.0):
        """Runs an X client to its end and returns its output."""
        try:
            result = subprocess.run(args, input=input, env=self.env, capture_output=True,
                                    timeout=timeout, preexec_fn=_die_with_parent)
        except subprocess.TimeoutExpired:
            raise E2EError(f"{' '.join(args)} did not finish within {timeout:.0f} s") from None
        if result.returncode != 0:
            raise E2EError(f"{args[0]} failed ({result.returncode}): "
                           + result.stderr.decode(errors="replace"))
        return result.stdout.decode()

    def start(self, *args):
        """Starts an X client that stays; it is stopped with the display."""
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=_die_with_parent)
        self._stack.callback(_stop, process)
        return process

    def screenshot(self):
        return _read_xwd(os.path.join(self.dir, "Xvfb_screen0"))

    def start_session_bus(self):
        """A D-Bus session bus of this display's own, for the clients started after it.

        The services it starts on demand (settings daemons, the accessibility bus) end when
        it ends: they lose their bus.
        """
        daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        self._stack.callback(_stop, daemon)
        with daemon.stdout:
            ready, _, _ = select.select([daemon.stdout], [], [], 10.0)
            address = daemon.stdout.readline().decode().strip() if ready else ""
        if not address:
            raise E2EError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        return address

    def start_window_manager(self, name):
        """Starts one of WINDOW_MANAGERS and waits until it manages the screen."""
        if name == "xfwm4" and "DBUS_SESSION_BUS_ADDRESS" not in self.env:
            self.start_session_bus()
        manager = self.start(*WINDOW_MANAGERS[name])
        deadline = time.monotonic() + 10.0
        while "window id" not in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
            if manager.poll() is not None:
                raise E2EError(f"{name} exited with code {manager.returncode}")
            if time.monotonic() > deadline:
                raise E2EError(f"{name} did not take over the screen within 10 s")
            time.sleep(0.05)


class App(_Session):
    """One run of the program on a Display, with its main window found and painted."""

    def __init__(self, display, binary, scale=None, timeout=WINDOW_TIMEOUT, args=()):
        self.display = display
        self.binary = binary
        self.args = list(args)
        self.scale = float(scale) if scale else 1.0
        self.timeout = timeout
        self._stack = contextlib.ExitStack()

    def _start(self):
        env = dict(self.display.env, QT_QPA_PLATFORM="xcb")
        if self.scale != 1.0:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.log = self._stack.enter_context(tempfile.TemporaryFile())
        self.process = subprocess.Popen([self.binary] + self.args, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self._stack.callback(_stop, self.process)
        self.window = self._wait_for_window()
        self.left, self.top, self.width, self.height = self.client_rect()
        self.settle()
        # A window manager may have moved the window meanwhile.
        self.left, self.top, self.width, self.height = self.client_rect()

    def output(self):
        """What the program has printed so far, to its standard output and error."""
        self.log.seek(0)
        return self.log.read().decode(errors="replace").strip()

    def _wait_for_window(self):
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise E2EError(f"{self.binary} exited with code {self.process.returncode} "
                               f"before its window appeared. Its output:\n{self.output()}")
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                env=self.display.env, capture_output=True, text=True, timeout=5.0)
            windows = found.stdout.split()
            if windows:
                return windows[0]
            time.sleep(0.05)
        raise E2EError(f"no window of {self.binary} appeared within {self.timeout:.0f} s. "
                       f"Its output:\n{self.output()}")

    # Where things are.

    def client_rect(self):
        """The window's client area on the screen: left, top, width, height.

        Under a window manager xdotool's getwindowgeometry counts the frame's offset twice;
        xwininfo's absolute position is the client area's own.
        """
        info = {}
        for line in self.display.run("xwininfo", "-id", self.window).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def frame_rect(self):
        """The window with the frame that the window manager put round it, if any."""
        left, top, width, height = self.client_rect()
        extents = self.display.run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS")
        if "=" not in extents:
            return (left, top, width, height)
        l, r, t, b = (int(n) for n in extents.split("=")[1].split(","))
        return (left - l, top - t, width + l + r, height + t + b)

    def to_screen(self, x, y):
        """A point of the form's client area, in its pixels at 96 dpi, on the screen."""
        return (self.left + round(x * self.scale), self.top + round(y * self.scale))

    def window_image(self):
        return self.display.screenshot().crop(self.left, self.top, self.width, self.height)

    def settle(self):
        """Waits until the window has stopped changing, so a screenshot shows a finished paint."""
        deadline = time.monotonic() + SETTLE_TIMEOUT
        last = self.window_image().rgb
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.window_image().rgb
            if now == last:
                return
            last = now
        raise E2EError(f"the window kept changing for {SETTLE_TIMEOUT:.0f} s")

    # Input from outside.

    def click_cell(self, i, times=1):
        self.click(*centre(cell_rect(i)), times=times)

    def click_button(self, name, times=1):
        self.click(*centre(RECTS[name]), times=times)

    def park_pointer(self):
        """Moves the pointer off the window: Xvfb draws it into the screen."""
        self.display.run("xdotool", "mousemove", "0", "0")

    def click(self, x, y, times=1):
        """Left clicks at a point of the form (layout pixels at 96 dpi)."""
        if times <= 0:
            return
        sx, sy = self.to_screen(x, y)
        self.display.run("xdotool", "mousemove", str(sx), str(sy),
                         "click", "--repeat", str(times), "--delay", "15", "1")

    def key(self, *keys):
        self.display.run("xdotool", "key", "--delay", "15", *keys)

    def type(self, text):
        self.display.run("xdotool", "type", "--delay", "15", text)

    def output_box_text(self):
        """The output box's text as the user can copy it: click into it, Ctrl+A, Ctrl+C.

        An empty box copies nothing and leaves the clipboard alone, so a marker goes into the
        clipboard first; it is still there, unread, when nothing was copied.
        """
        marker = self.display.start("xclip", "-quiet", "-selection", "clipboard", "-i")
        marker.stdin.write(b"\0nothing copied\0")
        marker.stdin.close()
        self._wait_until(lambda: self._clipboard_or_none() == "\0nothing copied\0",
                         "the marker to reach the clipboard")
        self.click(*centre(RECTS["Text1(0)"]))
        self.key("ctrl+a", "ctrl+c")
        # Once the program owns the clipboard, xclip has lost it and ends.
        try:
            marker.wait(1.5)
        except subprocess.TimeoutExpired:
            return ""
        return self._clipboard()

    def _clipboard(self):
        return self.display.run("xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING")

    def _clipboard_or_none(self):
        # Until xclip owns the clipboard, it may have no owner and nothing to read.
        try:
            return self._clipboard()
        except E2EError:
            return None

    def _wait_until(self, condition, what, timeout=5.0):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise E2EError(f"timed out waiting for {what}")
            time.sleep(0.05)

    def is_running(self):
        return self.process.poll() is None
