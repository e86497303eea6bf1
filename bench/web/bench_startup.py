"""The web page's start-up and size: soravin.html against a static page of the same look.

The static page is the real page's own document once its form is up, with its scripts taken
out (its text boxes keep their texts): the same styles, elements, texts and fonts, no script
and no WebAssembly. Both are opened from file:// in one headless Chromium with the network
off, in alternating order; each figure is the time from navigation to the first contentful
paint, which for soravin.html is the form itself (nothing on the page is painted before the
core has built it). Chromium gives paint times in steps of 4 ms, so each figure is the mean
of the runs with the slowest and fastest tenth left out, which the steps do not bias; the
ratio is that of the two, with a bootstrap 95% range.

Usage: bench_startup.py SORAVIN_HTML [--runs N] [--quick]
"""

import argparse
import gzip
import os
import random
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                os.pardir, "tests", "web"))
from websession import Browser, WebError, wait_until  # noqa: E402

STATIC_DOCUMENT = """
const page = document.documentElement.cloneNode(true);
for (const script of page.querySelectorAll('script'))
    script.remove();
const boxes = document.querySelectorAll('textarea');
page.querySelectorAll('textarea').forEach((box, i) => { box.textContent = boxes[i].value; });
delete page.dataset.ready;
return '<!DOCTYPE html>\\n' + page.outerHTML;
"""

FIRST_PAINT = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const form = performance.getEntriesByName('soravin-form-built')[0];
return paint ? [paint.startTime, form ? form.startTime : null] : null;
"""


def first_paint(browser, path, expect_form):
    browser.driver.get("about:blank")
    browser.driver.get("file://" + path)
    paint, form = wait_until(lambda: browser.js(FIRST_PAINT), f"the first paint of {path}", 10)
    if expect_form and (form is None or form > paint):
        raise WebError(f"{path} painted at {paint:.1f} ms, before its form was built")
    return paint


def trimmed_mean(values):
    values = sorted(values)
    cut = len(values) // 10
    return statistics.mean(values[cut:len(values) - cut])


def bootstrap(a, b, rounds=2000):
    ratios = sorted(trimmed_mean(random.choices(a, k=len(a)))
                    / trimmed_mean(random.choices(b, k=len(b))) for _ in range(rounds))
    return ratios[int(0.025 * rounds)], ratios[int(0.975 * rounds) - 1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--runs", type=int, default=60, help="runs of each page")
    parser.add_argument("--quick", action="store_true", help="5 runs of each, to try it out")
    args = parser.parse_args()
    runs = 5 if args.quick else args.runs
    page = os.path.abspath(args.page)

    with open(page, "rb") as f:
        content = f.read()
    size, packed = len(content), len(gzip.compress(content, 9))

    random.seed(1)
    with Browser() as browser:
        browser.open(page)
        static = os.path.join(browser.dir, "static.html")
        with open(static, "w", encoding="utf-8") as f:
            f.write(browser.js(STATIC_DOCUMENT))
        # The baseline is only one if it looks the same, to the pixel.
        shown = browser.screenshot().rgb
        first_paint(browser, static, False)
        if browser.screenshot().rgb != shown:
            raise WebError("the static page does not look as soravin.html does")
        first_paint(browser, page, True)  # each once, unmeasured
        times = {page: [], static: []}
        for run in range(runs):
            order = (page, static) if run % 2 == 0 else (static, page)
            for path in order:
                times[path].append(first_paint(browser, path, path == page))

    soravin, baseline = trimmed_mean(times[page]), trimmed_mean(times[static])
    low, high = bootstrap(times[page], times[static])
    print(f"soravin.html: {size} bytes, {packed} bytes gzipped (-9)")
    print(f"{runs} alternating runs of each page, navigation to first contentful paint, "
          "trimmed means")
    print("| figure | soravin.html | static page | ratio (95% range) |")
    print("|---|---|---|---|")
    print(f"| start-up, navigation to the first painted form | {soravin:.1f} ms | {baseline:.1f} ms"
          f" | {soravin / baseline:.3f} ({low:.3f}-{high:.3f}) |")


if __name__ == "__main__":
    main()
