"""The start-up baseline looks like the program: the same-content window, and each of its
variants, shows the program's window pixel for pixel, at the same place, with the same title,
icon and size hints, under a real X server.

Usage: test_same_content.py SORAVIN_BINARY SAME_CONTENT_BINARY
(tests/e2e on PYTHONPATH, for its Display and App.)
"""

import sys
import unittest

from xsession import App, Display

SORAVIN = None
SAME_CONTENT = None

VARIANTS = [
    ("as measured", []),
    ("texts set after the boxes' geometry", ["--texts-after-geometry"]),
    ("texts set once the window is shown", ["--texts-after-show"]),
    ("hidden quote box without its text", ["--no-hidden-quote-text"]),
    ("texts set once shown, quote box without", ["--texts-after-show", "--no-hidden-quote-text"]),
]


def looks(display, binary, args=()):
    """What a run shows: the window's place and size, its properties, its pixels."""
    with App(display, binary, args=args) as app:
        app.park_pointer()
        app.settle()
        properties = display.run("xprop", "-id", app.window, "_NET_WM_NAME", "_NET_WM_ICON",
                                 "WM_NORMAL_HINTS")
        return app.client_rect(), properties, app.window_image().rgb


class SameContent(unittest.TestCase):
    def test_variants_show_the_program_window(self):
        with Display(1280, 1024, dpi=96) as display:
            place, properties, pixels = looks(display, SORAVIN)
            for name, args in VARIANTS:
                with self.subTest(name):
                    other_place, other_properties, other_pixels = looks(
                        display, SAME_CONTENT, args)
                    self.assertEqual(other_place, place)
                    self.assertEqual(other_properties, properties)
                    differing = sum(a != b for a, b in zip(other_pixels, pixels))
                    self.assertEqual(differing, 0, f"{differing} bytes of the picture differ")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    SAME_CONTENT = sys.argv.pop()
    SORAVIN = sys.argv.pop()
    unittest.main()
