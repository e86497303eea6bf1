"""The window as a screen reader sees it: the real program on an X server and a session bus of
its own, with at-spi2-core's bus launcher and registry, read and driven from outside through
pyatspi, as Orca reads and drives it.

Usage: /usr/bin/python3 test_atspi.py SORAVIN_BINARY [unittest options]
(Debian's own Python: pyatspi is a Debian package.)
"""

import contextlib
import ctypes
import importlib
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest
import warnings

from gi.repository import Gio, GLib

import xsession
from xsession import App, Display, E2EError, wait_gone

BINARY = "soravin"
HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"
TIMEOUT = 10.0

TITLE = xsession.TITLE
QUOTE_START = xsession.CONTROLS["Text1(1)"]["text"].split()[0]
OUTPUT_BOX_NAME = xsession.CONTROLS["Text1(0)"]["accessibleName"]
PRESS_LIKE = {"press", "click", "activate"}

# Loaded once the buses are up: libatspi looks for its bus when it is first loaded.
pyatspi = None

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _terminate_with_parent():
    # SIGTERM, not SIGKILL: the launcher stops the accessibility bus it started only when it
    # is asked to end.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class AccessibilityBus(xsession._Session):
    """A private session bus for one display, with at-spi2-core's bus launcher on it and the
    registry on the launcher's accessibility bus.

    Neither bus starts a service by itself: the registry is started here, before anything
    asks for it, so that every process but the accessibility bus is a child of the test.
    """

    _CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
        "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
        <busconfig>
          <type>session</type>
          <listen>unix:dir={dir}</listen>
          <auth>EXTERNAL</auth>
          <policy context="default">
            <allow send_destination="*" eavesdrop="true"/>
            <allow eavesdrop="true"/>
            <allow own="*"/>
          </policy>
        </busconfig>
        """

    def __init__(self, display):
        self.display = display
        self._stack = contextlib.ExitStack()

    def _start(self):
        for program in (LAUNCHER, REGISTRY):
            if not os.access(program, os.X_OK):
                raise E2EError(f"no {program}: install at-spi2-core")
        self.dir = self._stack.enter_context(tempfile.TemporaryDirectory(prefix="soravin-bus-"))
        self.log = self._stack.enter_context(tempfile.TemporaryFile())
        config = os.path.join(self.dir, "session.conf")
        with open(config, "w") as out:
            out.write(self._CONFIG.format(dir=self.dir))
        read_end, write_end = os.pipe()
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--config-file", config, "--nofork", f"--print-address={write_end}"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            preexec_fn=xsession._die_with_parent)
        os.close(write_end)
        self._stack.callback(xsession._stop, self.daemon)
        with os.fdopen(read_end) as addresses:
            self.address = addresses.readline().strip()
        if not self.address:
            raise E2EError("dbus-daemon did not start: " + self._output())

        env = dict(self.display.env, DBUS_SESSION_BUS_ADDRESS=self.address,
                   GSETTINGS_BACKEND="memory")
        self.launcher = subprocess.Popen(
            [LAUNCHER, "--launch-immediately"], env=env, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=self.log, preexec_fn=_terminate_with_parent)
        self._stack.callback(xsession._stop, self.launcher)
        self.a11y_address = self._wait_for_a11y_bus()
        self._stack.callback(self._stop_a11y_bus)

        self.registry = subprocess.Popen(
            [REGISTRY], env=dict(env, AT_SPI_BUS_ADDRESS=self.a11y_address),
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            preexec_fn=xsession._die_with_parent)
        self._stack.callback(xsession._stop, self.registry)
        self._wait_for_registry()

    def _stop_a11y_bus(self):
        # The launcher ends the accessibility bus it started, which may outlive it a moment.
        started = descendants(self.launcher.pid)
        xsession._stop(self.launcher)
        for pid in wait_gone(started):
            os.kill(pid, signal.SIGKILL)

    def _wait_for_registry(self):
        deadline = time.monotonic() + TIMEOUT
        while self.registry.poll() is None and time.monotonic() < deadline:
            with contextlib.suppress(GLib.Error):
                if registry_pid(self.a11y_address) == self.registry.pid:
                    return
            time.sleep(0.05)
        raise E2EError("the AT-SPI registry did not start: " + self._output())

    def _output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace").strip()

    def _wait_for_a11y_bus(self):
        session = connect(self.address)
        deadline = time.monotonic() + TIMEOUT
        try:
            while time.monotonic() < deadline:
                if self.launcher.poll() is not None:
                    break
                try:
                    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                              "GetAddress", None, GLib.VariantType("(s)"),
                                              Gio.DBusCallFlags.NONE, 1000, None)
                    return reply.unpack()[0]
                except GLib.Error:
                    time.sleep(0.05)
        finally:
            session.close_sync(None)
        raise E2EError("the AT-SPI bus launcher did not start its bus: " + self._output())


def connect(address):
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def registry_pid(a11y_address):
    """The process of the AT-SPI registry, which owns its name on the accessibility bus."""
    a11y = connect(a11y_address)
    try:
        reply = a11y.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                               GLib.Variant("(s)", ("org.a11y.atspi.Registry",)), None,
                               Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]
    finally:
        a11y.close_sync(None)


def pump(seconds=0.0):
    """Delivers the AT-SPI events that have arrived, for at least the given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def wait_until(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise E2EError(f"timed out waiting for {what}")
        time.sleep(0.05)


def accessible_app(pid):
    """The program's application node on the AT-SPI desktop, with its window under it."""

    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        return None

    return wait_until(found, f"the program (pid {pid}) on the AT-SPI desktop")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def has_interface(node, name):
    return name in node.get_interfaces()


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def states(node):
    return set(node.getState().getStates())


class AtspiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        global pyatspi
        cls.stack = contextlib.ExitStack()
        try:
            cls.display = cls.stack.enter_context(Display(1280, 1024, dpi=96))
            cls.bus = cls.stack.enter_context(AccessibilityBus(cls.display))
        except BaseException:
            cls.stack.close()
            raise
        cls.display.env.update(DBUS_SESSION_BUS_ADDRESS=cls.bus.address,
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=cls.bus.address,
                          AT_SPI_BUS_ADDRESS=cls.bus.a11y_address, DISPLAY=cls.display.name)
        # pyatspi's own calls into libatspi, which it has not caught up with yet.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        warnings.filterwarnings("ignore", "DynamicImporter", ImportWarning)
        pyatspi = importlib.import_module("pyatspi")

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def start(self):
        app = App(self.display, BINARY)
        app.__enter__()
        self.addCleanup(app.__exit__, None, None, None)
        node = accessible_app(app.process.pid)
        return app, node

    def window(self, node):
        frames = [child for child in node if child is not None]
        self.assertEqual(len(frames), 1, "the program has one window")
        return frames[0]

    def output_box(self, window):
        boxes = [n for n in walk(window) if n.name == OUTPUT_BOX_NAME]
        self.assertEqual(len(boxes), 1, f"one node named {OUTPUT_BOX_NAME}")
        return boxes[0]

    def cells(self, window):
        prefix = xsession.CELLS["accessibleName"].split("{")[0]
        cells = [n for n in walk(window) if n.name.startswith(prefix)]
        self.assertEqual(len(cells), xsession.CELL_COUNT, [n.name for n in cells])
        return cells

    def test_window_is_a_frame_named_by_its_title(self):
        app, node = self.start()
        window = self.window(node)
        self.assertEqual(window.getRoleName(), "frame")
        self.assertEqual(window.name, TITLE)
        self.assertEqual(self.display.run("xdotool", "getwindowname", app.window).strip(), TITLE)

    def test_hidden_controls_have_no_node(self):
        app, node = self.start()
        app.click_button("Command1(0)")  # the check fills the hidden counters list
        wait_until(lambda: text_of(self.output_box(self.window(node))).startswith("Проверка"),
                   "the report in the output box")
        everything = list(walk(pyatspi.Registry.getDesktop(0)))
        rows = [
            ("the quote box's text", lambda n: QUOTE_START in n.name
             or QUOTE_START in n.description
             or (has_interface(n, "Text") and QUOTE_START in text_of(n))),
            ("a list, as the counters are", lambda n: n.getRole() in (
                pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST_ITEM)),
        ]
        for what, matches in rows:
            with self.subTest(what):
                found = [f"{n.getRoleName()} {n.name!r}" for n in everything if matches(n)]
                self.assertEqual(found, [], f"nodes with {what}")

    def test_output_box_takes_no_writes(self):
        app, node = self.start()
        shown = app.output_box_text()
        self.assertTrue(shown.startswith("Най-разпространената"), shown[:40])
        box = self.output_box(self.window(node))
        self.assertEqual(text_of(box), shown, "the box reads as the window shows it")
        self.assertNotIn(pyatspi.STATE_EDITABLE, states(box))

        # Through pyatspi, where the box offers editable text, and straight on the bus, as a
        # client may write without asking first.
        a11y = connect(self.bus.a11y_address)
        self.addCleanup(a11y.close_sync, None)

        def on_the_bus(method, signature, *args):
            def write():
                try:
                    a11y.call_sync(box.app.bus_name, box.path, "org.a11y.atspi.EditableText",
                                   method, GLib.Variant(signature, args), None,
                                   Gio.DBusCallFlags.NONE, 5000, None)
                except GLib.Error:
                    pass  # refused: as good as doing nothing
            return write

        def through_pyatspi(call):
            def write():
                if has_interface(box, "EditableText"):
                    call(box.queryEditableText())
            return write

        rows = [
            ("pyatspi setTextContents", through_pyatspi(lambda e: e.setTextContents("x"))),
            ("pyatspi insertText", through_pyatspi(lambda e: e.insertText(0, "x", 1))),
            ("bus SetTextContents", on_the_bus("SetTextContents", "(s)", "x")),
            ("bus InsertText", on_the_bus("InsertText", "(isi)", 0, "x", 1)),
        ]
        for how, write in rows:
            with self.subTest(how):
                write()
                self.assertTrue(app.is_running(), "the program ended")
                self.assertEqual(text_of(box), shown)
        self.assertEqual(app.output_box_text(), shown, "the window shows the text changed")

        # Still to be selected and read in parts.
        text = box.queryText()
        text.setSelection(0, 4, 20)
        self.assertEqual(text.getNSelections(), 1)
        start, end = text.getSelection(0)
        self.assertEqual(text.getText(start, end), "разпространената")

    def test_cells_offer_one_press_that_advances_the_digit(self):
        app, node = self.start()

        def actions(cell):
            action = cell.queryAction()
            names = [action.getName(k) for k in range(action.nActions)]
            self.assertEqual(len(names), 1, f"actions {names}")
            self.assertIn(names[0].lower(), PRESS_LIKE)

        def press(cell):
            self.assertTrue(cell.queryAction().doAction(0))

        def set_value(cell):
            # A value there to be set must set the digit.
            if has_interface(cell, "Value"):
                value = cell.queryValue()
                value.currentValue = 5
                self.assertEqual(value.currentValue, 5, "the value takes a setting, ignoring it")
                self.assertTrue(cell.name.endswith(": 5"), cell.name)

        # Each row on every cell, in turn: what it does, then the name read back.
        rows = [
            ("named by place and digit", None, "0"),
            ("one action, a press", actions, "0"),
            ("the press advances the digit", press, "1"),
            ("no value that ignores a setting", set_value, None),
        ]
        cells = self.cells(self.window(node))
        for what, act, digit in rows:
            for i, cell in enumerate(cells):
                with self.subTest(f"{what}, cell {i + 1}"):
                    if act:
                        act(cell)
                    self.assertEqual(cell.getRoleName(), "push button")
                    if digit is not None:
                        self.assertEqual(cell.name, xsession.cell_name(i, digit))

    def test_clicked_digit_change_is_announced(self):
        app, node = self.start()
        cells = self.cells(self.window(node))
        names = []

        def heard(event):
            names.append(event.source.name)

        kind = "object:property-change:accessible-name"
        pyatspi.Registry.registerEventListener(heard, kind)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, heard, kind)
        # A call to the program after the registration reaches it after the registry's news
        # of the listener, so the program knows of the listener before the clicks.
        self.assertTrue(cells[2].name)

        app.click_button("Command1(1)")  # clear on the zero row: no digit changes
        for clicks in (1, 2):
            app.click_cell(2)
            try:
                wait_until(lambda: len(names) >= clicks, f"a name change after click {clicks}")
            except E2EError as error:
                self.fail(f"{error}; heard {names}")
        self.assertEqual(names, [xsession.cell_name(2, 1), xsession.cell_name(2, 2)])


def descendants(pid):
    """Every process under pid, by the parents in /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class CleanUpTest(unittest.TestCase):
    def test_stopped_test_leaves_no_process(self):
        # A test that holds the X server, both buses, the registry and the program, then is
        # ended from outside.
        script = textwrap.dedent(f"""
            import sys, time
            sys.path.insert(0, {HERE!r})
            import test_atspi
            test_atspi.BINARY = {BINARY!r}
            test_atspi.AtspiTest.setUpClass()
            try:
                with test_atspi.App(test_atspi.AtspiTest.display, {BINARY!r}) as app:
                    test_atspi.accessible_app(app.process.pid)
                    print("ready", flush=True)
                    time.sleep(60)
            finally:
                test_atspi.AtspiTest.tearDownClass()
            """)
        for name, sig in [("terminated", signal.SIGTERM), ("killed", signal.SIGKILL)]:
            with self.subTest(name):
                test = subprocess.Popen(["/usr/bin/python3", "-c", script],
                                        stdout=subprocess.PIPE, text=True,
                                        preexec_fn=xsession._die_with_parent)
                try:
                    self.assertEqual(test.stdout.readline().strip(), "ready")
                    started = descendants(test.pid)
                    commands = set()
                    for pid in started:
                        with contextlib.suppress(OSError), open(f"/proc/{pid}/comm") as comm:
                            commands.add(comm.read().strip())
                    for command in ("Xvfb", "dbus-daemon", "at-spi-bus-laun", "at-spi2-registr",
                                    os.path.basename(BINARY)[:15]):
                        self.assertIn(command, commands, "the test did not start it")
                    test.send_signal(sig)
                    test.wait(10)
                    self.assertEqual(wait_gone(started), [], "processes left running")
                finally:
                    test.kill()
                    test.wait()
                    test.stdout.close()


if __name__ == "__main__":
    if len(sys.argv) > 1:
        BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
