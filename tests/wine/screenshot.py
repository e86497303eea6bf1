"""Takes the README's picture of the Windows window under Wine: with a report, frame included.

Usage: screenshot.py SORAVIN_EXE PROBE_EXE OUTPUT_PNG
"""

import os
import sys
import time

from winsession import CONTROL_IDS, Display, WineApp, WinePrefix, cell_id

# The row of the Linux pictures, 3 1 4 1 5 9 2 6 5 3 5: three repeated digits, no equal
# neighbours.
ROW = [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5]


def main(exe, probe, output):
    with Display() as display, WinePrefix(display) as prefix, WineApp(prefix, exe, probe) as app:
        for i, times in enumerate(ROW):
            app.click_control(cell_id(i), times)
            app.wait_for_text(cell_id(i), str(times))
        app.click_control(CONTROL_IDS["Command1(0)"])
        # The pointer away from the window, and the report written and painted.
        display.run("xdotool", "mousemove", "0", "0")
        time.sleep(1.0)
        left, top, width, height = app.window_info()["window"]
        os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
        display.screenshot().crop(left, top, width, height).save_png(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
