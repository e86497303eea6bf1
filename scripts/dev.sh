#!/usr/bin/env bash
# Sets up a Debian 12 machine for Soravin, builds it, then starts it or runs the test suite.
#   scripts/dev.sh run    install what is missing, build, start the window
#   scripts/dev.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
case "$mode" in
run)
    # The program alone: the tests' own packages are not needed.
    lists=(scripts/packages/build.txt)
    preset=run
    targets=(--target soravin)
    ;;
test)
    lists=(scripts/packages/*.txt)
    preset=dev
    targets=()
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

bash scripts/install-packages.sh "${lists[@]}"

# The presets (CMakePresets.json) say how each build is made; SORAVIN_BUILD_DIR puts the main
# build elsewhere than build/.
build=${SORAVIN_BUILD_DIR:-build}
cmake --preset "$preset" -B "$build"
cmake --build "$build" "${targets[@]}"
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

case "$mode" in
run) exec "$build/src/soravin" ;;
test)
    # The whole suite: in-process, end-to-end, reliability, packaging, benchmark smoke runs.
    ctest --test-dir "$build" --output-on-failure
    echo "== the suite again, under the sanitizers (build-asan/)"
    cmake --workflow --preset asan
    # A report that did not end its test (in a child process, say) still fails the run.
    log=build-asan/sanitizers.log
    if grep -nE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
        echo "sanitizer reports in $log" >&2
        exit 1
    fi
    echo "== the fuzzers, ${SORAVIN_FUZZ_SECONDS:-45} s each (build-fuzz/)"
    cmake --workflow --preset fuzz
    echo "== soravin.html in headless Chromium: the page the Linux build made ($build/web/)"
    ctest --test-dir "$build/web" --output-on-failure
    echo "== soravin.exe for Windows (build-windows/), with the icon the Linux build drew and"
    echo "   soravin.html in its ZIP and installer"
    cmake --preset windows -DSORAVIN_ICO="$(realpath "$build")/packaging/icons/soravin.ico" \
        -DSORAVIN_HTML="$(realpath "$build")/web/soravin.html"
    cmake --build --preset windows
    ctest --preset windows
    ;;
esac
