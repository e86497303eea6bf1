"""Where the window opens: centred on the screen as a whole, title bar and borders included,
and with its frame's top-left corner on the screen when the window is larger than the
screen, so that the title bar and the close button stay within reach. Without a window
manager, and under openbox and xfwm4, each on screens of several sizes and scale factors.

Usage: test_placement.py SORAVIN_BINARY [unittest options]
"""

import sys
import unittest

import xsession
from xsession import App, Display

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "soravin"

MANAGERS = [None, "openbox", "xfwm4"]
# Screen width and height, and the scale factor of the program.
SCREENS = [
    (1280, 1024, 1.0),
    (1024, 768, 1.25),
    (800, 600, 1.5),
    (1024, 600, 2.0),  # fits across, not down: 726 pixels high on a 600-pixel screen
    (640, 480, 2.0),  # larger than the screen both ways
]


# A window manager may keep a frame larger than the screen a few pixels off its edge.
EDGE_MARGIN = 8


class PlacementTest(unittest.TestCase):
    def test_frame_centred_and_on_the_screen(self):
        for manager in MANAGERS:
            for width, height, scale in SCREENS:
                with self.subTest(manager=manager or "none", screen=f"{width}x{height}",
                                  scale=scale):
                    self.check_placement(manager, width, height, scale)

    def check_placement(self, manager, width, height, scale):
        with Display(width, height) as display:
            if manager:
                display.start_window_manager(manager)
            with App(display, BINARY, scale=scale) as app:
                client = app.client_rect()
                frame = app.frame_rect()
        form_width, form_height = xsession.FORM_SIZE
        self.assertAlmostEqual(client[2], form_width * scale, delta=1, msg="client width")
        self.assertAlmostEqual(client[3], form_height * scale, delta=1, msg="client height")
        if manager:
            self.assertGreater(frame[3], client[3], f"{manager} put no title bar on the window")
        where = f"frame {frame} on a {width}x{height} screen"
        for axis, start, size, screen in [("left", frame[0], frame[2], width),
                                          ("top", frame[1], frame[3], height)]:
            if size <= screen:
                # The form is placed in its own pixels, which a scale factor rounds.
                self.assertAlmostEqual(start, (screen - size) / 2, delta=1 + scale,
                                       msg=f"{axis} edge not centred: {where}")
            else:
                self.assertGreaterEqual(start, 0, f"{axis} edge off the screen: {where}")
                self.assertLessEqual(start, EDGE_MARGIN, f"{axis} edge not at the screen's "
                                     f"edge: {where}")

if __name__ == "__main__":
    unittest.main(verbosity=2)
