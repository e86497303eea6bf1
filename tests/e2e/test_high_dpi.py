"""The window at scale factors 1.5 and 2: the same layout, larger, with text drawn sharp.

Each scale is compared with the window at scale 1 on the same X server. The screenshots
are left in the working folder (window-scale-*.png) to look at after a failure.

Usage: test_high_dpi.py SORAVIN_BINARY [unittest options]
"""

import sys
import unittest

import xsession
from pixels import (FORM_BLUE, GREEN, RED, TITLE_ORANGE, WHITE, colour_bounds, contains,
                    ink_bounds, inset, mean_edge_width, scaled)
from xsession import RECTS, App, Display, cell_rect

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"

SCALES = [1.5, 2.0]
DIGIT_PIXELS = xsession.CELLS["fontPixels"]  # the cells' 36 points at 96 dpi

# The part of the frame above the cells, where its caption is drawn.
FRAME_CAPTION = (RECTS["Frame1"][0], RECTS["Frame1"][1], RECTS["Frame1"][2],
                 xsession.CELL_TOP - RECTS["Frame1"][1])
# The whole row of cells, from the left edge of the first to the right edge of the last.
CELL_ROW = (xsession.CELL_LEFT, xsession.CELL_TOP,
            xsession.CELL_STEP * 10 + xsession.CELL_WIDTH, xsession.CELL_HEIGHT)

# Captions and the rect in which each must lie whole, with the colour around it.
CAPTIONS = [
    ("title label", RECTS["Label1(0)"]),
    ("check button", inset(RECTS["Command1(0)"], 3)),
    ("clear button", inset(RECTS["Command1(1)"], 3)),
    ("frame caption", FRAME_CAPTION),
]

# Coloured areas that must grow with the scale: a colour, where to look for it and where it
# fills at 96 dpi. The buttons' bevels are drawn in lines of one screen pixel at any scale,
# so a face lies a few pixels inside its button.
AREAS = [
    ("title label", TITLE_ORANGE, RECTS["Label1(0)"], RECTS["Label1(0)"]),
    ("check button face", GREEN, RECTS["Command1(0)"], RECTS["Command1(0)"]),
    ("clear button face", RED, RECTS["Command1(1)"], RECTS["Command1(1)"]),
    ("row of white cells", WHITE, inset(CELL_ROW, -3), CELL_ROW),
]


def visible_cell(i):
    """The part of cell i that its right-hand neighbour does not cover."""
    left, top, width, height = cell_rect(i)
    return (left, top, width - 1 if i < 10 else width, height)


class HighDpiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shots = {}
        with Display(1280, 1024, dpi=96) as display:
            for scale in [1.0] + SCALES:
                with App(display, BINARY, scale=scale) as app:
                    app.park_pointer()
                    app.settle()
                    cls.shots[scale] = app.window_image()
                    cls.shots[scale].save_png(f"window-scale-{scale:g}.png")

    def test_window_keeps_its_proportions(self):
        for scale in SCALES:
            image = self.shots[scale]
            with self.subTest(scale=scale):
                width, height = xsession.FORM_SIZE
                self.assertAlmostEqual(image.width, width * scale, delta=1)
                self.assertAlmostEqual(image.height, height * scale, delta=1)

    def test_coloured_areas_scale_with_the_window(self):
        for scale in [1.0] + SCALES:
            image = self.shots[scale]
            with self.subTest(scale=scale):
                for name, colour, search, expected in AREAS:
                    found = colour_bounds(image, colour, scaled(search, scale))
                    want = scaled(expected, scale)
                    self.assertIsNotNone(found, name)
                    for got, wanted, what in zip(found, want, ["left", "top", "width", "height"]):
                        self.assertAlmostEqual(got, wanted, delta=4,
                                               msg=f"{name} {what}: {found} against {want}")

    def test_digits_fit_their_cells(self):
        for scale in [1.0] + SCALES:
            image = self.shots[scale]
            with self.subTest(scale=scale):
                for i in range(11):
                    cell = scaled(visible_cell(i), scale)
                    ink = ink_bounds(image, cell)
                    self.assertIsNotNone(ink, f"no digit in cell {i}")
                    self.assertTrue(contains(cell, ink, margin=1), f"cell {i} {cell}: digit {ink}")
                    # A "0" of the 48-pixel face is about two thirds of the size high.
                    self.assertAlmostEqual(ink[3] / (DIGIT_PIXELS * scale), 0.67, delta=0.05,
                                           msg=f"cell {i}: digit {ink}")
                    centre = cell[0] + scaled(cell_rect(i), scale)[2] / 2
                    self.assertAlmostEqual(ink[0] + ink[2] / 2, centre, delta=1 + scale,
                                           msg=f"cell {i}: digit {ink} off the cell's centre")

    def test_captions_are_whole_and_grow_with_the_scale(self):
        base = self.shots[1.0]
        for name, rect in CAPTIONS:
            at_one = ink_bounds(base, rect)
            self.assertIsNotNone(at_one, f"{name}: no caption at scale 1")
            for scale in SCALES:
                image = self.shots[scale]
                with self.subTest(name, scale=scale):
                    room = scaled(rect, scale)
                    ink = ink_bounds(image, room)
                    self.assertIsNotNone(ink, name)
                    self.assertTrue(contains(room, ink, margin=1), f"{name} {room}: caption {ink}")
                    self.assertAlmostEqual(ink[2], at_one[2] * scale, delta=2 + 0.05 * ink[2],
                                           msg=f"{name}: width {ink[2]} at {scale}, "
                                           f"{at_one[2]} at 1")
                    self.assertAlmostEqual(ink[3], at_one[3] * scale, delta=2 + 0.1 * ink[3],
                                           msg=f"{name}: height {ink[3]} at {scale}, "
                                           f"{at_one[3]} at 1")

    def test_text_is_drawn_at_the_screen_resolution(self):
        for scale in [1.0] + SCALES:
            image = self.shots[scale]
            with self.subTest(scale=scale):
                # The middle third of the first digit, where its strokes run upright.
                left, top, width, height = ink_bounds(image, scaled(visible_cell(0), scale))
                middle = (left - 2, top + height // 3, width + 4, height // 3)
                self.assertLessEqual(mean_edge_width(image, middle), 1.3)

    def test_output_box_text_starts_inside_the_box(self):
        for scale in [1.0] + SCALES:
            image = self.shots[scale]
            with self.subTest(scale=scale):
                box = scaled(inset(RECTS["Text1(0)"], 2), scale)
                first_line = (box[0], box[1], box[2] // 2, round(20 * scale))
                ink = ink_bounds(image, first_line)
                self.assertIsNotNone(ink)
                self.assertGreater(ink[0], first_line[0], f"{first_line}: text {ink}")
                self.assertGreater(ink[1], first_line[1], f"{first_line}: text {ink}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
