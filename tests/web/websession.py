"""Drives soravin.html in a headless Chromium of its own, opened from file:// with the network
off, through chromedriver and Selenium (Debian's python3-selenium).

A Browser is one Chromium with a fresh profile in a temporary folder, and the chromedriver
attached to it. Both are this process's children and are told by the kernel to end should it
be killed; a guard process outside the test's process tree then ends what is left of the
browser and removes the folder, so nothing stays behind even after a SIGKILL.
"""

import base64
import contextlib
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import unittest
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import xsession  # noqa: E402  (the expected window, report lines, bounded waits)

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.actions.action_builder import ActionBuilder  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402, F401  (for the tests)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
START_TIMEOUT = 20.0  # seconds for the browser and the page; a loaded CI machine needs some
WAIT_TIMEOUT = 5.0

EXPECTED = xsession.EXPECTED

_die_with_parent = xsession._die_with_parent


def _own_group_dying_with_parent():
    # A process group of its own, so that the browser's helpers can be ended together.
    os.setpgid(0, 0)
    _die_with_parent()


class WebError(AssertionError):
    """A failure of the page seen from outside, with a message that says what is wrong."""


def wait_until(condition, what, timeout=WAIT_TIMEOUT):
    """Polls condition() until it returns something true, which it returns; bounded."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise WebError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.02)


# Started outside the test's process tree (its parent exits at once), it waits for the test to
# go (its pipe reaches end of file), then ends the browser's process group and removes the
# folder. A test that ends normally has done both already.
_GUARD = r"""
import os, shutil, signal, sys
if os.fork():
    os._exit(0)
os.setsid()
group, folder = int(sys.argv[1]), sys.argv[2]
sys.stdin.buffer.read()
try:
    os.killpg(group, signal.SIGKILL)
except OSError:
    pass
shutil.rmtree(folder, ignore_errors=True)
"""


def read_png(data):
    """An RGB image from PNG bytes (8-bit RGB or RGBA, not interlaced), as Chromium writes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise WebError("not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise WebError(f"unexpected PNG format: depth {depth}, colour type {colour_type}")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        else:
            rgb += bytes(b for i, b in enumerate(line) if i % 4 != 3)
    return xsession.Image(width, height, bytes(rgb))


class Browser(xsession._Session):
    """A headless Chromium with a profile of its own, driven through chromedriver."""

    def __init__(self, width=1024, height=768, scale=1, fontconfig=None):
        self.size = (width, height)
        self.scale = scale
        self.fontconfig = fontconfig  # a fonts.conf of the test's own, for other font set-ups
        self._stack = contextlib.ExitStack()

    def _start(self):
        self.dir = tempfile.mkdtemp(prefix="soravin-web-")
        self._stack.callback(shutil.rmtree, self.dir, ignore_errors=True)
        profile = os.path.join(self.dir, "profile")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "XDG_RUNTIME_DIR": self.dir,
            "LANG": "C.UTF-8",
        }
        if self.fontconfig:
            env["FONTCONFIG_FILE"] = self.fontconfig
        self.log = open(os.path.join(self.dir, "chromium.log"), "wb")
        self._stack.callback(self.log.close)
        width, height = self.size
        args = [
            CHROMIUM, "--headless=new", f"--user-data-dir={profile}",
            "--remote-debugging-port=0", f"--window-size={width},{height}",
            f"--force-device-scale-factor={self.scale}", "--force-color-profile=srgb",
            "--no-first-run", "--no-default-browser-check",
            "--disable-extensions", "--disable-sync", "--disable-background-networking",
            "--disable-component-update", "--disable-default-apps", "--mute-audio",
            "--disable-gpu", "--lang=bg",
            # No name resolves and no proxy is reached: the page can load nothing from a network.
            "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
            "--proxy-bypass-list=<-loopback>",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.chromium = subprocess.Popen(args + ["about:blank"], env=env,
                                         stdin=subprocess.DEVNULL, stdout=self.log,
                                         stderr=subprocess.STDOUT,
                                         preexec_fn=_own_group_dying_with_parent)
        self._stack.callback(self._stop_chromium)
        guard = subprocess.Popen([sys.executable, "-c", _GUARD, str(self.chromium.pid), self.dir],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        guard.wait()  # the guard itself goes on, outside our tree
        # The guard's end of the pipe closes when this process goes, however it goes.
        self._guard_pipe = guard.stdin
        self._stack.callback(self._guard_pipe.close)

        port_file = os.path.join(profile, "DevToolsActivePort")

        def port():
            if self.chromium.poll() is not None:
                raise WebError(f"Chromium ended at start-up ({self.chromium.returncode}):\n"
                               + self.output())
            with contextlib.suppress(OSError, ValueError, IndexError):
                with open(port_file) as f:
                    return int(f.read().split()[0])
            return None

        debug_port = wait_until(port, "Chromium's debugging port", START_TIMEOUT)
        options = webdriver.ChromeOptions()
        options.debugger_address = f"127.0.0.1:{debug_port}"
        service = Service(CHROMEDRIVER, env=env,
                          log_path=os.path.join(self.dir, "chromedriver.log"),
                          popen_kw={"preexec_fn": _die_with_parent})
        self.driver = webdriver.Chrome(service=service, options=options)
        self._stack.callback(self._quit_driver)
        self.driver.set_page_load_timeout(START_TIMEOUT)
        self.driver.set_script_timeout(START_TIMEOUT)
        # Offline besides: a request that got past the rules above would fail here too.
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", offline=True, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)

    def _quit_driver(self):
        # Attached to a browser it did not start, chromedriver leaves it running: it is
        # stopped after this.
        with contextlib.suppress(Exception):
            self.driver.quit()

    def _stop_chromium(self):
        with contextlib.suppress(OSError):
            os.killpg(self.chromium.pid, signal.SIGTERM)
        try:
            self.chromium.wait(3.0)
        except subprocess.TimeoutExpired:
            pass
        with contextlib.suppress(OSError):
            os.killpg(self.chromium.pid, signal.SIGKILL)
        self.chromium.wait()

    def output(self):
        with open(os.path.join(self.dir, "chromium.log"), "rb") as f:
            return f.read().decode(errors="replace")

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def screenshot(self):
        """The viewport as shown, in device pixels."""
        shot = self.cdp("Page.captureScreenshot", format="png", captureBeyondViewport=False)
        return read_png(base64.b64decode(shot["data"]))

    def open(self, path):
        """Opens a page from its file and waits until its form is up: a Page."""
        self.driver.get("file://" + os.path.abspath(path))
        page = Page(self)
        wait_until(lambda: self.js("return document.documentElement.dataset.ready === 'true'"),
                   "the page's form", START_TIMEOUT)
        page.origin = page.form_origin()
        return page


class Page:
    """The opened page: clicks and keys as a user gives them, the controls as shown."""

    def __init__(self, browser):
        self.browser = browser
        self.driver = browser.driver

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def form_origin(self):
        rect = self.js("const r = document.getElementById('form').getBoundingClientRect();"
                       "return [r.left, r.top];")
        return tuple(rect)

    def zoom(self):
        """How far the page zoomed the form out to fit the window; 1 when it fits."""
        return float(self.js("return Number(document.getElementById('form').style.zoom) || 1"))

    # Input, as real pointer and key events through chromedriver.

    def click(self, x, y, times=1):
        """Left clicks at a point of the form, in its pixels (layout pixels at 96 dpi)."""
        zoom = self.zoom()
        left, top = self.origin
        actions = ActionBuilder(self.driver, duration=0)
        actions.pointer_action.move_to_location(int(left + x * zoom), int(top + y * zoom))
        for _ in range(times):
            actions.pointer_action.pointer_down().pointer_up()
        actions.perform()

    def click_cell(self, i, times=1):
        self.click(*xsession.centre(xsession.cell_rect(i)), times=times)

    def click_control(self, name, times=1):
        self.click(*xsession.centre(xsession.RECTS[name]), times=times)

    def keys(self, *keys):
        """Types each in turn: a text, a key, or a (modifier, key) chord such as Ctrl+A."""
        chain = ActionChains(self.driver, duration=0)
        for key in keys:
            if isinstance(key, tuple):
                modifier, key = key
                chain.key_down(modifier).send_keys(key).key_up(modifier)
            else:
                chain.send_keys(key)
        chain.perform()

    # What the page shows.

    def element(self, name):
        return self.driver.find_element("id", name)

    def shown_text(self, name):
        """A text box's text as shown: the textarea's value, its line breaks LF alone."""
        return self.js("return document.getElementById(arguments[0]).value", name)

    def caption(self, i):
        return self.js("return document.getElementById(arguments[0]).textContent",
                       f"Label2({i})")

    def row(self):
        return [self.caption(i) for i in range(xsession.CELL_COUNT)]

    def focused(self):
        return self.js("return document.activeElement && document.activeElement.id")

    def dialog(self):
        """The error dialog's report and button, or None while it is closed."""
        return self.js("const d = document.getElementById('error');"
                       "return d.open ? {report: document.getElementById('error-text').textContent,"
                       " button: document.getElementById('error-ok').textContent,"
                       " title: document.getElementById('error-title').textContent} : null")

    def rect(self, name):
        """A control's place in the form, in the form's pixels."""
        left, top = self.origin
        r = self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];", name)
        zoom = self.zoom()
        return (round((r[0] - left) / zoom), round((r[1] - top) / zoom), round(r[2] / zoom),
                round(r[3] / zoom))

    # The test build's hook: the controls' exact state, as the core's form holds it.

    def core_text(self, i):
        return self.js("return window.soravinTest.text(arguments[0])", i)

    def core_rows(self, i=0):
        return self.js("return window.soravinTest.rows(arguments[0])", i)

    def fail_at(self, n):
        self.js("window.soravinTest.failAt(arguments[0])", n)

    def has_test_hook(self):
        return self.js("return typeof window.soravinTest !== 'undefined'")


def ax_tree(browser):
    """Chromium's accessibility tree of the page: its nodes, each with role, name, value,
    properties, and children by id; ignored nodes left out."""
    browser.cdp("Accessibility.enable")
    nodes = browser.cdp("Accessibility.getFullAXTree")["nodes"]

    def value(node, key):
        return (node.get(key) or {}).get("value")

    tree = {}
    for node in nodes:
        tree[node["nodeId"]] = {
            "role": value(node, "role"),
            "name": value(node, "name"),
            "value": value(node, "value"),
            "description": value(node, "description"),
            "ignored": node.get("ignored", False),
            "properties": {p["name"]: p["value"].get("value") for p in node.get("properties", [])},
            "children": node.get("childIds", []),
            "dom": node.get("backendDOMNodeId"),
        }
    return tree


def fonts_drawing(browser, element_id):
    """The faces that drew the text in and under an element, by Chromium's own account."""
    browser.cdp("DOM.enable")
    browser.cdp("CSS.enable")
    document = browser.cdp("DOM.getDocument", depth=-1, pierce=True)["root"]

    def walk(node):
        yield node
        for child in node.get("children", []) + node.get("shadowRoots", []):
            yield from walk(child)

    top = next(n for n in walk(document)
               if dict(zip(n.get("attributes", [])[::2], n.get("attributes", [])[1::2])).get("id")
               == element_id)
    faces = set()
    for node in walk(top):
        if node.get("nodeType") == 3 and node.get("nodeValue", "").strip():
            for entry in browser.cdp("CSS.getPlatformFontsForNode", nodeId=node["nodeId"])["fonts"]:
                faces.add(entry["familyName"])
    return faces


def dumps(value):
    return json.dumps(value, ensure_ascii=False, indent=1)


class BrowserTestCase(unittest.TestCase):
    """Test cases that share one browser, started for the class and ended after it."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)
