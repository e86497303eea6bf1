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
    configure=(-DBUILD_TESTING=OFF)
    targets=(--target soravin)
    ;;
test)
    lists=(scripts/packages/*.txt)
    configure=(-DBUILD_TESTING=ON)
    targets=()
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

bash scripts/install-packages.sh "${lists[@]}"

build=${SORAVIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build "$build" "${targets[@]}"

case "$mode" in
run) exec "$build/src/soravin" ;;
test)
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    # Further stages (other builds of the same tests), each a script given the build folder.
    for stage in scripts/test.d/*.sh; do
        [ -e "$stage" ] || continue
        echo "== ${stage##*/}"
        bash "$stage" "$build"
    done
    ;;
esac
