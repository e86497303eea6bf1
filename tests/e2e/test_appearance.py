"""The window's colours at 96 dpi, read from screenshots of the real program under X.

Usage: test_appearance.py SORAVIN_BINARY [unittest options]
"""

import sys
import unittest

from pixels import FORM_BLUE, GREEN, RED, SAMPLES, off_colour
from xsession import FORM_SIZE, RECTS, App, Display

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"


def beside(rect, other):
    """The part of rect that lies right of other: what the window shows of rect alone."""
    left, top, width, height = rect
    other_right = other[0] + other[2]
    return (other_right + 1, top, left + width - other_right - 1, min(height, FORM_SIZE[1] - top))


# Where the hidden controls would show if they did: the whole of the counters, and the
# quote box's right-hand part beyond the output box.
HIDDEN = [
    ("digit counters", RECTS["List1(0)"]),
    ("quote box beyond the output box", beside(RECTS["Text1(1)"], RECTS["Text1(0)"])),
]


class AppearanceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Display(1280, 1024, dpi=96).__enter__()
        cls.app = App(cls.display, BINARY).__enter__()
        cls.app.park_pointer()
        cls.app.settle()
        cls.at_start = cls.app.window_image()
        cls.app.click_cell(3, times=7)
        cls.app.click_button("Command1(0)")
        cls.app.park_pointer()
        cls.app.settle()
        cls.after_check = cls.app.window_image()

    @classmethod
    def tearDownClass(cls):
        cls.app.__exit__(None, None, None)
        cls.display.__exit__(None, None, None)

    def shots(self):
        return [("at start-up", self.at_start), ("after a check", self.after_check)]

    def test_colours_at_sample_points(self):
        for shot, image in self.shots():
            for name, (x, y), colour in SAMPLES:
                with self.subTest(f"{name}, {shot}"):
                    self.assertEqual(image.pixel(x, y), colour, f"pixel ({x}, {y})")

    def test_buttons_are_drawn_in_their_own_colour(self):
        # Their faces, not only a few points: a style that shades or tints a button face
        # leaves few pixels of the exact colour.
        for shot, image in self.shots():
            for name, colour in [("Command1(0)", GREEN), ("Command1(1)", RED)]:
                with self.subTest(f"{name}, {shot}"):
                    left, top, width, height = RECTS[name]
                    face = (left + 3, top + 3, width - 6, height - 6)
                    wrong = off_colour(image, colour, face)
                    self.assertLess(len(wrong), face[2] * face[3] // 4, wrong[:5])

    def test_hidden_controls_never_show(self):
        for shot, image in self.shots():
            for name, rect in HIDDEN:
                with self.subTest(f"{name}, {shot}"):
                    wrong = off_colour(image, FORM_BLUE, rect)
                    self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels of {rect}")

    def test_check_changed_the_window(self):
        # The screenshot after a check shows the report, so the two above compare two states.
        self.assertNotEqual(self.at_start.rgb, self.after_check.rgb)


if __name__ == "__main__":
    unittest.main(verbosity=2)
