"""soravin.exe at other resolutions under Wine: started on a 144 dpi screen, and moved to
monitors of other resolutions while it runs (the WM_DPICHANGED that Windows sends, which Wine
never sends by itself, is sent by the probe). Every control keeps the layout's place and size
at the new resolution, the client area stays the layout's, and what the window shows stays.

Usage: test_wine_dpi.py SORAVIN_EXE PROBE_EXE [unittest options]
"""

import os
import sys
import time
import unittest

from winsession import CONTROL_IDS, PrefixTestCase, WineApp, cell_id

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import xsession  # noqa: E402

EXE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.exe"
PROBE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "probe.exe"

CLIENT = tuple(xsession.EXPECTED["size"])
OUTPUT_BOX = CONTROL_IDS["Text1(0)"]
CHECK = CONTROL_IDS["Command1(0)"]
HEADER = xsession.EXPECTED["report"]["header"]
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def scaled(pixels, dpi):
    """A measure given in pixels at 96 dpi (whole twips: 15 to the pixel) at another
    resolution, rounded as Windows' MulDiv does."""
    return (pixels * dpi * 2 + 96) // (2 * 96)


def layout_at(controls, dpi):
    """Every control's rect in the client area at a resolution, from the rects at 96 dpi: a
    control's place in its container is scaled, and then the container's place added."""
    by_id = {c["id"]: c for c in controls}

    def place(control):
        left, top, width, height = control["rect"]
        if control["parent"] == 0:
            return [scaled(left, dpi), scaled(top, dpi), scaled(width, dpi), scaled(height, dpi)]
        container = by_id[control["parent"]]
        outer = place(container)
        return [outer[0] + scaled(left - container["rect"][0], dpi),
                outer[1] + scaled(top - container["rect"][1], dpi),
                scaled(width, dpi), scaled(height, dpi)]

    return {c["id"]: place(c) for c in controls}


class WineDpiTest(PrefixTestCase):
    exe, probe = EXE, PROBE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with WineApp(cls.prefix, EXE, PROBE) as app:
            cls.at_96 = app.probe("children")[0]["children"]

    def controls(self, app):
        return {c["id"]: c["rect"] for c in app.probe("children")[0]["children"]}

    def test_layout_at_96_dpi_is_the_expected_one(self):
        # The rects every other row is scaled from.
        rects = {c["id"]: c["rect"] for c in self.at_96}
        for name, rect in xsession.RECTS.items():
            if name in CONTROL_IDS:
                with self.subTest(name):
                    self.assertEqual(rects[CONTROL_IDS[name]], list(rect))
        for i in range(11):
            with self.subTest(cell=i):
                self.assertEqual(rects[cell_id(i)], list(xsession.cell_rect(i)))

    def test_started_on_a_screen_of_144_dpi(self):
        self.prefix.run("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", "144", "/f")
        self.addCleanup(self.prefix.run, "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", "96", "/f")
        with self.run_program() as app:
            window = app.window_info()
            self.assertEqual(window["dpi"], 144)
            self.assertEqual(window["client"][2:], [scaled(n, 144) for n in CLIENT])
            self.assertEqual(self.controls(app), layout_at(self.at_96, 144))

    def test_moved_to_monitors_of_other_resolutions(self):
        with self.run_program() as app:
            for i in (0, 0, 3):
                app.click_control(cell_id(i))
            app.wait_for_text(cell_id(3), "1")
            app.click_control(CHECK)
            deadline = time.monotonic() + 5.0
            report = app.text(OUTPUT_BOX)
            while not report.startswith(HEADER) and time.monotonic() < deadline:
                time.sleep(0.05)
                report = app.text(OUTPUT_BOX)
            self.assertTrue(report.startswith(HEADER), report[:80])
            before = app.window_info()["client"]
            for dpi in (192, 120, 96):
                with self.subTest(dpi=dpi):
                    self.assertTrue(app.probe("dpi-changed", str(dpi))[0]["answered"])
                    client = app.window_info()["client"]
                    self.assertEqual(client[2:], [scaled(n, dpi) for n in CLIENT])
                    # Where Windows suggests: the top-left corner stays.
                    self.assertEqual(client[:2], before[:2])
                    self.assertEqual(self.controls(app), layout_at(self.at_96, dpi))
                    self.assertEqual([app.text(cell_id(i)) for i in (0, 3, 4)], ["2", "1", "0"])
                    self.assertEqual(app.text(OUTPUT_BOX), report)
            # The window still takes clicks where its cells now are.
            app.click_control(cell_id(4))
            self.assertEqual(app.wait_for_text(cell_id(4), "1"), "1")


if __name__ == "__main__":
    unittest.main(verbosity=2)
