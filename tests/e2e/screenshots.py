"""Takes the README's pictures of the window: at start-up, and with a report.

Usage: screenshots.py SORAVIN_BINARY OUTPUT_FOLDER
Writes window-start.png and window-report.png, at 96 dpi, as the window shows them under X.
"""

import os
import sys

from xsession import App, Display

# The row 3 1 4 1 5 9 2 6 5 3 5: three repeated digits and no equal neighbours.
ROW = [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5]


def main(binary, folder):
    os.makedirs(folder, exist_ok=True)
    with Display(1280, 1024, dpi=96) as display, App(display, binary) as app:
        app.park_pointer()
        app.settle()
        app.window_image().save_png(os.path.join(folder, "window-start.png"))
        for i, times in enumerate(ROW):
            app.click_cell(i, times)
        app.click_button("Command1(0)")
        app.park_pointer()
        app.settle()
        app.window_image().save_png(os.path.join(folder, "window-report.png"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
