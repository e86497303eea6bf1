"""The window under font set-ups other than the machine's own, one set-up a run.

Usage: test_fonts.py SETUP TST_FONTS SORAVIN_BINARY [unittest options]

Each set-up is a fontconfig file of its own, written into a temporary folder with its own
cache, that offers only the named font files; with the system's rules (conf.d) or without.
Both the in-process test of the fonts (tst_fonts) and the real program under Xvfb get it
through FONTCONFIG_FILE.
"""

import collections
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

from pixels import WHITE, ink_bounds, off_colour
from xsession import App, Display, cell_rect

DEJAVU = "/usr/share/fonts/truetype/dejavu"
LIBERATION = "/usr/share/fonts/truetype/liberation"
CROSCORE = "/usr/share/fonts/truetype/croscore"
TEX_GYRE = "/usr/share/texmf/fonts/opentype/public/tex-gyre"  # fonts-texgyre

# fonts: (folder, file pattern) pairs; system_rules: with the system's conf.d; face: the
# window's face; cell_pixels: the digit cells' size, or None where the face's digits are wider
# than Times New Roman's and the cells take the largest size below 48 px at which they fit;
# borrows: some control borrows letters from another face.
Setup = collections.namedtuple("Setup", "fonts system_rules face cell_pixels borrows")

SETUPS = {
    # Times New Roman resolves to DejaVu Math TeX Gyre, which has no Cyrillic.
    "dejavu": Setup([(DEJAVU, "*")], False, "DejaVu Serif", None, False),
    # The rules make DejaVu Serif the stand-in; its digits are wider than Times'.
    "dejavu_rules": Setup([(DEJAVU, "*")], True, "DejaVu Serif", None, False),
    # The metric twin, by the program's own substitution: the window as at home.
    "liberation": Setup([(LIBERATION, "*"), (DEJAVU, "*")], False, "Liberation Serif", 48, False),
    "tinos": Setup([(CROSCORE, "*")], False, "Tinos", 48, False),
    # A Times clone without Cyrillic, and a sans that has it: the Cyrillic is borrowed.
    "termes_sans": Setup([(TEX_GYRE, "texgyretermes-*.otf"), (DEJAVU, "DejaVuSans.ttf")], True,
                         "TeX Gyre Termes", 48, True),
}


def write_fontconfig(setup, folder):
    lines = ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">',
             "<fontconfig>"]
    lines += [f"  <dir>{escape(d)}</dir>" for d in dict.fromkeys(d for d, _ in setup.fonts)]
    if setup.system_rules:
        lines.append("  <include>/etc/fonts/conf.d</include>")
    # Only the named files: the rules may add folders of their own (fonts-texgyre does).
    lines.append("  <selectfont><acceptfont>")
    lines += [f"    <glob>{escape(d)}/{escape(p)}</glob>" for d, p in setup.fonts]
    lines.append("  </acceptfont><rejectfont><glob>*</glob></rejectfont></selectfont>")
    lines.append(f"  <cachedir>{escape(os.path.join(folder, 'cache'))}</cachedir>")
    lines.append("</fontconfig>")
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


def columns(points, left):
    return sorted({x - left for x, _ in points})


# Set from the command line.
NAME = TST_FONTS = BINARY = SETUP = None


class FontSetupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for folder, pattern in SETUP.fonts:
            if not os.path.isdir(folder):
                raise AssertionError(f"{folder} is missing: see scripts/packages/e2e.txt")
        cls.folder = tempfile.TemporaryDirectory(prefix="soravin-fonts-")
        cls.fontconfig = write_fontconfig(SETUP, cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_fonts_in_process(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.folder.name,
            "XDG_RUNTIME_DIR": self.folder.name,
            "QT_QPA_PLATFORM": "offscreen",
            "FONTCONFIG_FILE": self.fontconfig,
            "SORAVIN_FONT_FACE": SETUP.face,
            "SORAVIN_FONT_BORROWS": "1" if SETUP.borrows else "0",
        }
        if SETUP.cell_pixels:
            env["SORAVIN_CELL_PIXELS"] = str(SETUP.cell_pixels)
        result = subprocess.run([TST_FONTS], env=env, capture_output=True, text=True,
                                timeout=60)
        print(result.stdout, file=sys.stderr)
        self.assertEqual(result.returncode, 0, f"tst_fonts under {NAME}:\n{result.stdout}")

    def test_digits_on_screen(self):
        # The last cell shows whole, as nothing lies in front of it. Each digit in it must
        # leave blank the column that the next cell covers in the others, so no digit is cut
        # off; and its solid ink must stay off the first column, so that one column at least
        # parts it from the digit to its left. Antialiased fringes may reach into it.
        with Display(1280, 1024, dpi=96) as display:
            display.env["FONTCONFIG_FILE"] = self.fontconfig
            with App(display, BINARY) as app:
                app.park_pointer()
                shown = cell_rect(1)[0] - cell_rect(0)[0]
                left, top, width, height = cell_rect(10)
                inner = (left, top + 1, width, height - 2)
                for digit in [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]:
                    app.click_cell(10)
                    app.park_pointer()
                    app.settle()
                    image = app.window_image()
                    with self.subTest(f"digit {digit} in the last cell"):
                        drawn = [p for p, _ in off_colour(image, WHITE, cell_rect(10))]
                        self.assertTrue(drawn, "no digit drawn")
                        self.assertLess(columns(drawn, left)[-1], shown, "cut off")
                        self.assertEqual(off_colour(image, WHITE, inner), off_colour(
                            image, WHITE, cell_rect(10)), "ink on the cell's top or bottom row")
                        solid = ink_bounds(image, cell_rect(10))
                        self.assertGreaterEqual(solid[0] - left, 1, "ink in the first column")
                # Each digit beside others: cell i shows i, the last 0.
                for i in range(10):
                    app.click_cell(i, times=i)
                app.park_pointer()
                app.settle()
                image = app.window_image()
                for i in range(11):
                    left, top, width, height = cell_rect(i)
                    with self.subTest(f"cell {i}, digit {i % 10}"):
                        solid = ink_bounds(image, (left, top, shown, height))
                        self.assertIsNotNone(solid, "no digit drawn")
                        self.assertGreaterEqual(solid[0] - left, 1, "ink in the first column")
                        self.assertLess(solid[0] + solid[2] - left, shown)


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in SETUPS:
        sys.exit(__doc__ + "Set-ups: " + ", ".join(SETUPS))
    NAME, TST_FONTS, BINARY = sys.argv[1:4]
    del sys.argv[1:4]
    SETUP = SETUPS[NAME]
    unittest.main(verbosity=2)
