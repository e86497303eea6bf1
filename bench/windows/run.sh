#!/usr/bin/env bash
# Builds soravin.exe and the bare Win32 window with the windows preset, and prints their
# start-up under Wine against each other, from process start to the first painted window, and
# their sizes (bench_startup_wine.py), as rows of the performance table.
#   bash bench/windows/run.sh            100 alternating runs each (about two minutes)
#   bash bench/windows/run.sh --quick    a few, to try the harness out
#   bash bench/windows/run.sh --runs 150 other options go to bench_startup_wine.py
# SORAVIN_WINBENCH_DIR sets the build folder (default build-winbench), SORAVIN_ICO the icon
# (default the one the Linux build in build/ drew). On a busy machine, pin it to idle cores:
#   taskset -c 14,15 bash bench/windows/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=(--runs 100 --warmup 5)
if [ "${1:-}" = --quick ]; then
    runs=(--runs 6 --warmup 1)
    shift
fi

bash scripts/install-packages.sh scripts/packages/build.txt scripts/packages/test.txt \
    scripts/packages/bench.txt scripts/packages/packaging.txt bench/windows/packages.txt

build=${SORAVIN_WINBENCH_DIR:-build-winbench}
icon=${SORAVIN_ICO:-$PWD/build/packaging/icons/soravin.ico}
cmake --preset windows -B "$build" -DSORAVIN_ICO="$icon" >/dev/null
cmake --build "$build" --target soravin bench_wine_bare

PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 bench/windows/bench_startup_wine.py \
    "$build/src/soravin.exe" "$build/bench/windows/bare_window.exe" "${runs[@]}" "$@"
changed=$(git diff --quiet HEAD -- src || echo ', src/ changed since')
echo "Commit: $(git rev-parse --short HEAD)$changed"
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)," \
    "$(/usr/lib/wine/wine64 --version), Xvfb $(dpkg-query -W -f='${Version}' xvfb)"
