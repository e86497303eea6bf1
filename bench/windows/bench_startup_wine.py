"""Start-up benchmark under Wine: soravin.exe against a bare Win32 window of the same style,
client size, colour and title, each from process start to its first painted window.

One Xvfb and one booted Wine prefix serve every run. The two programs run in turn, many
times, and each run ends when the X server holds the window's first frame: the form's colour
at points where no control lies, and for soravin.exe each visible control's colour too, as
they show once the window has settled. The watch reads them from outside (xpaint.py); neither
program is changed for it. Prints the medians of wall time, CPU time and peak resident memory,
each median ratio with its 95% range, and the two program files' sizes, as rows of the
performance table.

Usage: bench_startup_wine.py SORAVIN_EXE BARE_EXE [--runs N] [--warmup N] [--samples FILE]
"""

import argparse
import json
import os
import random
import signal
import statistics
import subprocess
import sys
import time
from typing import NamedTuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, "tests", "wine"))

from winsession import EXPECTED, TITLE, WINE, Display, WinePrefix, prefix_processes  # noqa: E402
from xpaint import PaintWatch, WatchError, process_cpu_ns  # noqa: E402

FIRST_FRAME_TIMEOUT = 30.0
SETTLE_SECONDS = 1.0  # after the first frame, for the calibration's settled window
QUIET_TIMEOUT = 3.0  # for the prefix and the X server to go idle between runs
STRIP = "x86_64-w64-mingw32-strip"


def rgb(colour):
    red, green, blue = colour
    return red << 16 | green << 8 | blue


SIZE = tuple(EXPECTED["size"])
FORM_COLOUR = rgb(EXPECTED["colour"])


def outside_controls(margin=4):
    """Points of the client area at least `margin` pixels from every control, hidden ones
    too: one nearest each corner and one nearest the centre."""
    width, height = SIZE

    def clear(x, y):
        return all(not (left - margin <= x < left + w + margin
                        and top - margin <= y < top + h + margin)
                   for left, top, w, h in (c["rect"] for c in EXPECTED["controls"]))

    free = [(x, y) for y in range(margin, height - margin, 2)
            for x in range(margin, width - margin, 2) if clear(x, y)]
    targets = [(0, 0), (width, 0), (0, height), (width, height), (width // 2, height // 2)]
    return sorted({min(free, key=lambda p: (p[0] - tx) ** 2 + (p[1] - ty) ** 2)
                   for tx, ty in targets})


def shown_rects():
    """The visible controls' rects by name, back to front; the digit cells, in the frame,
    last."""
    rects = [(c["name"], tuple(c["rect"])) for c in EXPECTED["controls"]
             if c.get("visible", True) is not False]
    cells = EXPECTED["cells"]
    left, top, width, height = cells["first"]
    rects += [(f"Label2({i})", (left + cells["step"] * i, top, width, height))
              for i in range(cells["count"])]
    return rects


def control_points(image, margin=3):
    """For each visible control, a point of the settled image in its own background, where no
    control in front of it lies: the most common colour there, at a point with that colour all
    round, nearest the control's centre."""
    points = {}
    rects = shown_rects()
    for i, (name, (left, top, width, height)) in enumerate(rects):
        front = [rect for _, rect in rects[i + 1:]]
        inside = [(x, y) for y in range(top + margin, top + height - margin)
                  for x in range(left + margin, left + width - margin)
                  if not any(fl - margin <= x < fl + fw + margin
                             and ft - margin <= y < ft + fh + margin
                             for fl, ft, fw, fh in front)]
        counts = {}
        for x, y in inside:
            counts[image.pixel(x, y)] = counts.get(image.pixel(x, y), 0) + 1
        if not counts:
            raise WatchError(f"{name} has no place of its own to watch")
        colour = max(counts, key=counts.get)
        cx, cy = left + width / 2, top + height / 2

        def clean(x, y):
            return all(image.pixel(x + dx, y + dy) == colour
                       for dx in (-2, 0, 2) for dy in (-2, 0, 2))

        found = next((p for p in sorted(inside, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
                      if image.pixel(*p) == colour and clean(*p)), None)
        if found is None:
            raise WatchError(f"no clear point of {name}'s background in its settled image")
        points[found] = colour
    return points


class Bench:
    """The prefix, the watch and the runs of one program at a time."""

    def __init__(self, display, prefix, watch):
        self.display, self.prefix, self.watch = display, prefix, watch
        self.null = os.open(os.devnull, os.O_RDWR)
        self.window_sizes = set()  # (program, its window's size with the frame) as seen

    def start(self, command):
        return os.posix_spawn(WINE, [WINE, *command], self.prefix.env, file_actions=[
            (os.POSIX_SPAWN_DUP2, self.null, 0), (os.POSIX_SPAWN_DUP2, self.null, 1),
            (os.POSIX_SPAWN_DUP2, self.null, 2)])

    def end(self, pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        _, _, usage = os.wait4(pid, 0)
        return usage

    def helpers(self):
        """The processes that work for a program besides itself: the wineserver, Wine's
        other processes in the prefix, and the X server."""
        return prefix_processes(self.prefix.path) + [self.display.server.pid]

    def quiet(self):
        """Waits, bounded, until the prefix's processes and the X server use no CPU for a
        while, so that what one run left behind is not counted in the next."""
        deadline = time.monotonic() + QUIET_TIMEOUT
        last = None
        while time.monotonic() < deadline:
            pids = self.helpers()
            now = sum(process_cpu_ns(pid) for pid in pids)
            if last is not None and now - last < 200_000:
                return
            last = now
            time.sleep(0.03)

    def run(self, command, stages):
        """One start to the first frame: a Sample."""
        self.watch.drain()
        self.quiet()
        helpers = self.helpers()
        before = {pid: process_cpu_ns(pid) for pid in helpers}
        started = time.monotonic()
        pid = self.start(command)
        try:
            window, times = self.watch.wait(pid, SIZE, stages, FIRST_FRAME_TIMEOUT)
            self.window_sizes.add((os.path.basename(command[0]), self.watch.window_size(window)))
            helper_ns = sum(process_cpu_ns(p) - before.get(p, 0)
                            for p in set(helpers) | set(self.helpers()) if p != pid)
            peak = peak_kib(pid)
        finally:
            usage = self.end(pid)
        cpu = (usage.ru_utime + usage.ru_stime) * 1e3
        return Sample((times[-1] - started) * 1e3, (times[0] - started) * 1e3, cpu,
                      cpu + helper_ns / 1e6, peak)

    def settled_image(self, command, stages):
        """The client area of a run that was left to settle after its first frame."""
        self.watch.drain()
        pid = self.start(command)
        try:
            window, _ = self.watch.wait(pid, SIZE, stages, FIRST_FRAME_TIMEOUT)
            time.sleep(SETTLE_SECONDS)
            offset = self.watch.client_offset(window, pid, SIZE)
            image = self.watch.client_image(window, offset, SIZE)
        finally:
            self.end(pid)
        if image is None:
            raise WatchError("the settled window could not be read")
        return image


class Sample(NamedTuple):
    wall_ms: float  # to the whole first frame
    form_ms: float  # to the first frame that showed the form's colour
    cpu_ms: float  # of the program's process
    all_cpu_ms: float  # with its helpers
    peak_kib: float


def peak_kib(pid):
    """A process's peak resident memory since it started its program. Not the rusage's: a
    child made by posix_spawn shares its parent's memory until its exec, and the rusage counts
    the parent's."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return float(line.split()[1])
    raise WatchError(f"no peak memory of process {pid}")


def median_ratio(ours, baseline, resamples=2000):
    """The ratio of the medians of paired columns, with a 95% range from a bootstrap that
    resamples whole rounds."""
    a, b = statistics.median(ours), statistics.median(baseline)
    pick = random.Random(20261218)
    n = len(ours)
    ratios = []
    for _ in range(resamples):
        rows = [pick.randrange(n) for _ in range(n)]
        ratios.append(statistics.median(ours[k] for k in rows)
                      / statistics.median(baseline[k] for k in rows))
    ratios.sort()
    return a, b, a / b, ratios[len(ratios) * 25 // 1000], ratios[len(ratios) * 975 // 1000]


def file_sizes(path):
    """A program file's size in bytes, and stripped of its symbols."""
    size = os.path.getsize(path)
    stripped = None
    try:
        out = path + ".stripped"
        subprocess.run([STRIP, "-o", out, path], check=True, capture_output=True, timeout=30)
        stripped = os.path.getsize(out)
        os.unlink(out)
    except (OSError, subprocess.SubprocessError):
        pass
    return size, stripped


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("soravin")
    parser.add_argument("bare")
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--samples", help="also write every run's figures to this file, "
                        "one JSON object a line")
    args = parser.parse_args()
    soravin, bare = os.path.abspath(args.soravin), os.path.abspath(args.bare)

    form = {point: FORM_COLOUR for point in outside_controls()}
    commands = [[soravin], [bare, f"{SIZE[0]}x{SIZE[1]}", f"{FORM_COLOUR:06x}", TITLE]]

    with Display() as display, WinePrefix(display) as prefix:
        watch = PaintWatch(display.name)
        try:
            bench = Bench(display, prefix, watch)
            # The first start in a prefix starts Wine's own processes; they stay for the rest.
            settled = bench.settled_image(commands[0], [form])
            stages = [[form, {**form, **control_points(settled)}], [form]]
            for _ in range(args.warmup):
                for which in (0, 1):
                    bench.run(commands[which], stages[which])
            # Each round runs the two in one order, the next in the other, which evens out
            # whatever one run leaves for the next.
            samples = ([], [])
            for i in range(args.runs):
                for which in ((0, 1) if i % 2 == 0 else (1, 0)):
                    samples[which].append(bench.run(commands[which], stages[which]))
            # The same style and client size give the same frame: a difference would mean
            # the two windows were not alike.
            if len({size for _, size in bench.window_sizes}) != 1:
                raise WatchError(f"the windows differ in size: {sorted(bench.window_sizes)}")
            outer = bench.window_sizes.pop()[1]
        finally:
            watch.close()

    if args.samples:
        with open(args.samples, "w") as out:
            for i in range(args.runs):
                for name, of in (("soravin", samples[0]), ("bare", samples[1])):
                    out.write(json.dumps({"round": i, "program": name, **of[i]._asdict()})
                              + "\n")

    note = (f"{args.runs} alternating runs each, client {SIZE[0]}x{SIZE[1]} in a window of "
            f"{outer[0]}x{outer[1]}; median ratio")
    rows = [
        ("Wine: start-up wall time, process start to the whole first painted window, against "
         "a bare Win32 window", "wall_ms", 1, "ms"),
        ("Wine: start-up CPU time of the program, the same", "cpu_ms", 1, "ms"),
        ("(information) Wine: the same with the wineserver, Wine's other processes and the X "
         "server", "all_cpu_ms", 1, "ms"),
        ("(information) Wine: wall time to the first paint in the form's colour",
         "form_ms", 1, "ms"),
        ("(information) Wine: peak resident memory at the first painted window", "peak_kib",
         1 / 1024, "MiB"),
    ]
    print("| figure | Soravin | baseline | ratio | goal | met | how |")
    print("|---|---|---|---|---|---|---|")
    for figure, field, scale, unit in rows:
        ours = [getattr(s, field) * scale for s in samples[0]]
        base = [getattr(s, field) * scale for s in samples[1]]
        a, b, ratio, low, high = median_ratio(ours, base)
        print(f"| {figure} | {a:.3g} {unit} | {b:.3g} {unit} | {ratio:.3f} | - | - | "
              f"{note}, 95% range {low:.3f}-{high:.3f} |", flush=True)
    ours, base = file_sizes(soravin), file_sizes(bare)
    print(f"| (information) program file size, soravin.exe against bare_window.exe | "
          f"{ours[0]} B | {base[0]} B | {ours[0] / base[0]:.3f} | - | - | as built, static |")
    if ours[1] and base[1]:
        print(f"| (information) the same, stripped of symbols | {ours[1]} B | {base[1]} B | "
              f"{ours[1] / base[1]:.3f} | - | - | {STRIP} |")
    print()
    print(f"Cores: {len(os.sched_getaffinity(0))} of {os.cpu_count()} allowed; load average "
          f"{os.getloadavg()[0]:.1f}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except WatchError as error:
        print(f"bench_startup_wine: {error}", file=sys.stderr)
        sys.exit(1)
