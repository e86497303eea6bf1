"""soravin.html on other displays: font set-ups other than the machine's own (each a
fontconfig file of its own, as the desktop window's font tests make them), a window too
small for the form, and screens of higher pixel density. One headless Chromium per row.

Usage: test_display.py SORAVIN_HTML [unittest options]
"""

import os
import sys
import tempfile
import unittest

import websession
from websession import EXPECTED, Browser, wait_until, xsession

import test_fonts  # noqa: E402  (tests/e2e: the desktop window's font set-ups)

PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "soravin.html"

FORM = tuple(EXPECTED["colour"])
FRAME = tuple(xsession.CONTROLS["Frame1"]["colour"])
WHITE = tuple(xsession.CELLS["colour"])
TEXTS = ("Label1(0)", "Frame1", "Command1(0)", "Text1(0)", "Label2(0)")


class DisplayTest(unittest.TestCase):
    def test_font_set_ups(self):
        # The faces that draw the Latin title, the Cyrillic texts and the digits: the layout's
        # Times New Roman or its metric twins, else a serif with Cyrillic; where the only serif
        # lacks Cyrillic, its letters come from a face that has them, never as boxes.
        termes = {"TeX Gyre Termes"}
        rows = {
            "dejavu": dict.fromkeys(TEXTS, {"DejaVu Serif"}),
            "dejavu_rules": dict.fromkeys(TEXTS, {"DejaVu Serif"}),
            "liberation": dict.fromkeys(TEXTS, {"Liberation Serif"}),
            "tinos": dict.fromkeys(TEXTS, {"Tinos"}),
            "termes_sans": {"Label1(0)": termes, "Frame1": termes | {"DejaVu Sans"},
                            "Command1(0)": {"DejaVu Sans"},
                            "Text1(0)": termes | {"DejaVu Sans"}, "Label2(0)": termes},
        }
        for name, expected in rows.items():
            setup = test_fonts.SETUPS[name]
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="soravin-web-fonts-") as d:
                for folder, _ in setup.fonts:
                    self.assertTrue(os.path.isdir(folder), f"{folder}: see scripts/packages")
                with Browser(fontconfig=test_fonts.write_fontconfig(setup, d)) as browser:
                    browser.open(PAGE)
                    faces = {text: websession.fonts_drawing(browser, text) for text in TEXTS}
                    self.assertEqual(faces, expected)

    def test_a_small_window_shows_the_whole_form(self):
        for width, height in ((420, 480), (300, 600), (1024, 340)):
            with self.subTest(window=f"{width}x{height}"), Browser(width, height) as browser:
                page = browser.open(PAGE)
                view = browser.js("return [innerWidth, innerHeight]")
                left, top, shown_width, shown_height = browser.js(
                    "const r = document.getElementById('form').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
                self.assertLess(page.zoom(), 1)
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(left + shown_width, view[0] + 0.5)
                self.assertLessEqual(top + shown_height, view[1] + 0.5)
                self.assertAlmostEqual(shown_width / shown_height,
                                       xsession.FORM_SIZE[0] / xsession.FORM_SIZE[1], delta=0.01)
                # Still a form to click: the cells, then the check.
                page.click_cell(2)
                page.click_cell(3, times=2)
                self.assertEqual(page.row(), ["0", "0", "1", "2"] + ["0"] * 7)
                page.click_control("Command1(0)")
                self.assertTrue(page.shown_text("Text1(0)").startswith(
                    EXPECTED["report"]["header"] + "\n"))
                # A window made large enough again shows the form at its own size.
                browser.driver.set_window_size(1024, 768)
                wait_until(lambda: page.zoom() == 1, "the form back at its size")
                self.assertEqual(page.rect("form")[2:], xsession.FORM_SIZE)

    def test_sharp_at_higher_pixel_density(self):
        # The form laid out at the screen's own density: every edge falls on a device pixel,
        # with no blend of the colours on either side of it.
        cell_left, cell_top, _, _ = xsession.cell_rect(0)
        for scale in (1.5, 2, 3):
            with self.subTest(scale=scale), Browser(1024, 768, scale=scale) as browser:
                page = browser.open(PAGE)
                self.assertEqual(page.zoom(), 1)
                shot = browser.screenshot()
                left, top = page.origin

                def at(x, y):
                    return shot.pixel(round((left + x) * scale), round((top + y) * scale))

                self.assertEqual(at(4, 180), FORM)
                self.assertEqual(at(cell_left + 3, cell_top + 3), WHITE)
                # Across the first cell's left edge, in device pixels: frame, then white.
                edge = round((left + cell_left) * scale)
                y = round((top + cell_top + 3) * scale)
                row = [shot.pixel(x, y) for x in range(edge - 3, edge + 3)]
                self.assertEqual(row, [FRAME] * 3 + [WHITE] * 3)
                # Across the cells' top edge: frame, then white.
                column = [shot.pixel(round((left + cell_left + 3) * scale), y)
                          for y in range(round((top + cell_top) * scale) - 3,
                                         round((top + cell_top) * scale) + 3)]
                self.assertEqual(column, [FRAME] * 3 + [WHITE] * 3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
