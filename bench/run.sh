#!/usr/bin/env bash
# Builds the program and its benchmarks, starts a private X server on a free display, and
# prints the performance table: each figure of the program against a bare Qt baseline.
#   bash bench/run.sh            the full run (a few minutes)
#   bash bench/run.sh --quick    fewer runs and clicks, to try the harnesses out
# SORAVIN_BENCH_DIR sets the build folder (default build-bench, a RelWithDebInfo build).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[ "${1:-}" = --quick ] && quick=1

bash scripts/install-packages.sh scripts/packages/build.txt scripts/packages/bench.txt

build=${SORAVIN_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_startup bench_startup_soravin bench_startup_bare bench_clicks
bin=$build/bench

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display itself and writes its number to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 30 display <"$work/display" || {
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
export DISPLAY=:$display
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

if [ $quick -eq 1 ]; then
    startup=(--runs 6 --warmup 1)
    clicks=(--rounds 5 --clicks 50 --long 10000)
else
    startup=(--runs 60 --warmup 5)
    clicks=(--rounds 21 --clicks 200 --long 100000)
fi

{
    echo "| figure | Soravin | baseline | ratio | goal | met | how |"
    echo "|---|---|---|---|---|---|---|"
    "$bin/bench_startup" "${startup[@]}" "$bin/bench_startup_soravin" "$bin/bench_startup_bare"
    QT_QPA_PLATFORM=offscreen "$bin/bench_clicks" "${clicks[@]}"
} | tee "$work/table.md"

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)"
