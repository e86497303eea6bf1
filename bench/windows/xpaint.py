"""Watches an X server, from outside, for the first painted window of a process.

A PaintWatch is one X client that hears of every top-level window as it is made and puts a
DAMAGE watch on it at once; once a window of the watched process is mapped, it follows what is
drawn into it and reads back, one pixel at a time, the points that must show given colours.
The moment of the damage after which they all do is when the window was painted, as the X
server holds it: Wine paints a window in memory and hands the parts painted to X when its
thread goes idle, so what X holds is what a user would see.

Xlib and libXdamage through ctypes: no headers and no Python packages beyond the standard ones.
"""

import ctypes
import ctypes.util
import os
import select
import struct
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")

_Window = ctypes.c_ulong
_p = ctypes.c_void_p

_x11.XOpenDisplay.restype = _p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [_p]
_x11.XSelectInput.argtypes = [_p, _Window, ctypes.c_long]
_x11.XConnectionNumber.argtypes = [_p]
_x11.XPending.argtypes = [_p]
_x11.XNextEvent.argtypes = [_p, _p]
_x11.XFlush.argtypes = [_p]
_x11.XSync.argtypes = [_p, ctypes.c_int]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [_p, ctypes.c_char_p, ctypes.c_int]
_x11.XGetWindowProperty.argtypes = [
    _p, _Window, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(_p)]
_x11.XFree.argtypes = [_p]
_x11.XGetImage.restype = _p
_x11.XGetImage.argtypes = [_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage.argtypes = [_p]
_x11.XGetGeometry.argtypes = [
    _p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, _p, _p)
_x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x11.XSetErrorHandler.restype = _p
_xdamage.XDamageQueryExtension.argtypes = [_p, ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_int)]
_xdamage.XDamageCreate.restype = ctypes.c_ulong
_xdamage.XDamageCreate.argtypes = [_p, _Window, ctypes.c_int]
_xdamage.XDamageSubtract.argtypes = [_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels need.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", _p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_SUBSTRUCTURE_NOTIFY = 1 << 19
_CREATE_NOTIFY, _DESTROY_NOTIFY, _MAP_NOTIFY = 16, 17, 19
_Z_PIXMAP = 2
_XA_CARDINAL = 6
_DAMAGE_REPORT_RAW_RECTANGLES = 0
_EVENT_SIZE = 192  # sizeof(XEvent): 24 longs


# A window that goes away under a request gives BadWindow or BadMatch: that request fails, and
# the watch goes on instead of Xlib ending the process.
@_ERROR_HANDLER
def _ignore_error(display, event):
    return 0


class WatchError(RuntimeError):
    pass


class PaintWatch:
    """One X connection that finds a process's first window whose client area shows given
    pixels. Used from one thread; close() ends it."""

    def __init__(self, display_name):
        self.display = _x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise WatchError(f"cannot open the X display {display_name}")
        _x11.XSetErrorHandler(_ignore_error)
        base, error = ctypes.c_int(), ctypes.c_int()
        if not _xdamage.XDamageQueryExtension(self.display, ctypes.byref(base),
                                              ctypes.byref(error)):
            raise WatchError("the X server has no DAMAGE extension")
        self._damage_notify = base.value
        self._pid_atom = _x11.XInternAtom(self.display, b"_NET_WM_PID", False)
        self._root = _x11.XDefaultRootWindow(self.display)
        _x11.XSelectInput(self.display, self._root, _SUBSTRUCTURE_NOTIFY)
        _x11.XSync(self.display, False)
        self._fd = _x11.XConnectionNumber(self.display)
        self._event = ctypes.create_string_buffer(_EVENT_SIZE)
        self._windows = {}  # top-level window -> its damage, made as the window is

    def close(self):
        if self.display:
            _x11.XCloseDisplay(self.display)
            self.display = None

    def drain(self):
        """Forgets the windows seen so far and the events queued about them."""
        _x11.XSync(self.display, False)
        while _x11.XPending(self.display):
            _x11.XNextEvent(self.display, self._event)
        self._windows.clear()

    def wait(self, pid, size, stages, timeout):
        """Waits for a mapped top-level window of the process, of size (width, height) with the
        client area at its bottom centre, to show each stage in turn: a stage is a dict of
        client points (x, y) to the colour (0xRRGGBB) they must have. Returns the window and,
        for each stage, the monotonic time of the damage after which X first held it.

        A point's pixels are read back only once every point of the stage not yet seen right
        has been drawn over since it was last read, so that the watch asks the X server for
        little while the program paints.
        """
        deadline = time.monotonic() + timeout
        mapped = {}  # the process's mapped windows -> their stages' points' states
        while True:
            while _x11.XPending(self.display):
                _x11.XNextEvent(self.display, self._event)
                now = time.monotonic()
                kind, = struct.unpack_from("i", self._event, 0)
                window, = struct.unpack_from("L", self._event, 40)
                if kind == _CREATE_NOTIFY:
                    # Watched before anything can be drawn in it.
                    self._windows[window] = _xdamage.XDamageCreate(
                        self.display, window, _DAMAGE_REPORT_RAW_RECTANGLES)
                elif kind == _DESTROY_NOTIFY:
                    self._windows.pop(window, None)
                    mapped.pop(window, None)
                elif kind == _MAP_NOTIFY and window in self._windows:
                    offset = self.client_offset(window, pid, size)
                    if offset is not None:
                        mapped[window] = _Stages(offset, stages)
                elif kind == self._damage_notify:
                    drawable, = struct.unpack_from("L", self._event, 32)
                    watched = mapped.get(drawable)
                    if watched is None:
                        continue
                    x, y, width, height = struct.unpack_from("hhHH", self._event, 64)
                    watched.drawn(x, y, width, height)
                    watched.check(now, lambda points: self._pixels(drawable, watched.offset,
                                                                   points))
                    if watched.done():
                        return drawable, watched.times
            left = deadline - time.monotonic()
            if left <= 0:
                raise WatchError(f"no window of process {pid} showed its first frame within "
                                 f"{timeout:.0f} s")
            _x11.XFlush(self.display)
            if not _x11.XPending(self.display):
                select.select([self._fd], [], [], min(left, 0.5))

    def _pixels(self, window, offset, points):
        """The colours at client points, one 1x1 image each; None where X gives none."""
        colours = {}
        for px, py in points:
            image_p = _x11.XGetImage(self.display, window, offset[0] + px, offset[1] + py, 1, 1,
                                     0xFFFFFFFF, _Z_PIXMAP)
            if not image_p:
                colours[(px, py)] = None
                continue
            try:
                image = _XImage.from_address(image_p)
                colours[(px, py)] = ctypes.cast(
                    image.data, ctypes.POINTER(ctypes.c_uint32))[0] & 0xFFFFFF
            finally:
                _x11.XDestroyImage(image_p)
        return colours

    def client_offset(self, window, pid, size):
        """Where the client area lies in a window of the process, or None for another window.

        Wine draws the frame of an unmanaged window itself: the same border left, right and
        below, and the caption above."""
        if self._pid(window) != pid:
            return None
        outer = self.window_size(window)
        if outer is None:
            return None
        side = (outer[0] - size[0]) // 2
        top = outer[1] - size[1] - side
        if side < 0 or top < 0:
            return None
        return side, top

    def window_size(self, window):
        """A window's width and height with its frame, or None once it is gone."""
        root = _Window()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        if not _x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x),
                                 ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                 ctypes.byref(border), ctypes.byref(depth)):
            return None
        return width.value, height.value

    def _pid(self, window):
        kind, format_ = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), _p()
        if _x11.XGetWindowProperty(self.display, window, self._pid_atom, 0, 1, False,
                                   _XA_CARDINAL, ctypes.byref(kind), ctypes.byref(format_),
                                   ctypes.byref(count), ctypes.byref(after),
                                   ctypes.byref(data)) != 0 or not data:
            return None
        try:
            if count.value != 1 or format_.value != 32:
                return None
            return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
        finally:
            _x11.XFree(data)

    def client_image(self, window, offset, size):
        """The client area's pixels as rows of 0xRRGGBB, or None if X cannot give them."""
        image_p = _x11.XGetImage(self.display, window, offset[0], offset[1], size[0], size[1],
                                 0xFFFFFFFF, _Z_PIXMAP)
        if not image_p:
            return None
        try:
            image = _XImage.from_address(image_p)
            if image.bits_per_pixel != 32:
                raise WatchError(f"a {image.bits_per_pixel}-bit screen; the watch needs 32")
            raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
            return ClientImage(image.width, image.height, image.bytes_per_line, raw)
        finally:
            _x11.XDestroyImage(image_p)


class _Stages:
    """What is known of a window's pixels at the points of each stage, from its damage.

    A point is untouched (not drawn over since it was last seen wrong, or ever), drawn
    (drawn over since it was last read) or right (read with its colour and not drawn over
    since)."""

    def __init__(self, offset, stages):
        self.offset = offset
        self.stages = [dict(points) for points in stages]
        self.states = [dict.fromkeys(points, "untouched") for points in stages]
        self.times = [None] * len(stages)

    def drawn(self, x, y, width, height):
        left, top = x - self.offset[0], y - self.offset[1]
        for states in self.states:
            for (px, py) in states:
                if left <= px < left + width and top <= py < top + height:
                    states[(px, py)] = "drawn"

    def check(self, now, read):
        for i, (points, states) in enumerate(zip(self.stages, self.states)):
            if self.times[i] is not None or "untouched" in states.values():
                continue
            drawn = [point for point, state in states.items() if state == "drawn"]
            if drawn:
                for point, colour in read(drawn).items():
                    states[point] = "right" if colour == points[point] else "untouched"
            if all(state == "right" for state in states.values()):
                self.times[i] = now

    def done(self):
        return all(t is not None for t in self.times)


class ClientImage:
    """A client area as X gave it back: 32 bits a pixel, blue first."""

    def __init__(self, width, height, stride, raw):
        self.width, self.height, self.stride, self.raw = width, height, stride, raw

    def pixel(self, x, y):
        value, = struct.unpack_from("<I", self.raw, y * self.stride + 4 * x)
        return value & 0xFFFFFF


def process_cpu_ns(pid):
    """The CPU time of every thread of a process that runs now, in nanoseconds."""
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return 0
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total
