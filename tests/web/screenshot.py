"""Takes the README's picture of the page: soravin.html in headless Chromium, in a 640 x 460
viewport, after "Провери" on the row 3 1 4 1 5 9 2 6 5 3 5.

Usage: screenshot.py SORAVIN_HTML OUTPUT_PNG
"""

import sys

from websession import Browser

ROW = [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5]


def main(page_path, output):
    with Browser() as browser:
        browser.cdp("Emulation.setDeviceMetricsOverride", width=640, height=460,
                    deviceScaleFactor=1, mobile=False)
        page = browser.open(page_path)
        for i, times in enumerate(ROW):
            page.click_cell(i, times)
        page.click_control("Command1(0)")
        browser.screenshot().save_png(output)


if __name__ == "__main__":
    main(*sys.argv[1:])
