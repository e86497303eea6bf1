#!/usr/bin/env bash
# Sets up a Debian 12 machine for Soravin, builds it, then starts it or runs the test suite.
#   scripts/dev.sh run    install what is missing, build, start the window
#   scripts/dev.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
case "$mode" in
run) lists=(scripts/packages/build.txt) ;;
test) lists=(scripts/packages/*.txt) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

# Install only the packages that are absent.
missing=()
for pkg in $(grep -h -v -E '^\s*(#|$)' "${lists[@]}"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=${SORAVIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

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
