#!/usr/bin/env bash
# Builds the program and its benchmarks, starts a private X server on a free display, and
# prints the performance table: each figure of the program against a Qt baseline. Under
# valgrind, if installed, it also counts the start-up's instructions with callgrind.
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
cmake --build "$build" --target bench_startup bench_startup_soravin bench_startup_same \
    bench_startup_bare bench_pointer_away bench_clicks
bin=$build/bench

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display itself and writes its number to the pipe. -noreset keeps
# it, and the pointer's place, from being reset each time its last client leaves.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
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
# The pointer starts at the screen's centre, over the windows' text box, whose text cursor's
# image each program would then load: it goes to the top-left corner.
"$bin/bench_pointer_away"

if [ $quick -eq 1 ]; then
    startup=(--runs 6 --warmup 1)
    callgrind_runs=1
    clicks=(--rounds 5 --clicks 50 --long 10000)
else
    startup=(--runs 120 --warmup 5)
    callgrind_runs=3
    clicks=(--rounds 21 --clicks 200 --long 100000)
fi

# Instructions of one start-up under callgrind, from its own summary line. Qt forks to look
# for a D-Bus session bus; the forked child says nothing.
instructions() {
    timeout 300 valgrind --tool=callgrind --child-silent-after-fork=yes \
        --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# The start-up's instructions, median of a few interleaved runs of each: against the same
# content as a goal; against the same content with the text boxes' texts set once shown and the
# hidden quote left empty, as the program sets them, and against the bare window, as
# information. Left out without valgrind.
callgrind_rows() {
    command -v valgrind >/dev/null || return 0
    local size ours=() same=() lazy=() bare=()
    size=$("$bin/bench_startup_soravin")
    for _ in $(seq "$callgrind_runs"); do
        ours+=("$(instructions "$bin/bench_startup_soravin")")
        same+=("$(instructions "$bin/bench_startup_same")")
        lazy+=("$(instructions "$bin/bench_startup_same" --texts-after-show --no-hidden-quote-text)")
        bare+=("$(instructions "$bin/bench_startup_bare" "$size")")
    done
    median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
    awk -v a="$(median "${ours[@]}")" -v s="$(median "${same[@]}")" \
        -v l="$(median "${lazy[@]}")" -v b="$(median "${bare[@]}")" -v n="$callgrind_runs" 'BEGIN {
        note = "callgrind, median of " n " runs each"
        printf "| start-up instructions to first frame, against the same content | %.4g M | %.4g M | %.4f | <= 1.01 | %s | %s |\n",
            a / 1e6, s / 1e6, a / s, a / s <= 1.01 ? "yes" : "NO", note
        printf "| (information) start-up instructions, against the same content with lazy texts | %.4g M | %.4g M | %.4f | - | - | %s |\n",
            a / 1e6, l / 1e6, a / l, note
        printf "| (information) start-up instructions, against the bare window | %.4g M | %.4g M | %.3f | - | - | %s |\n",
            a / 1e6, b / 1e6, a / b, note
    }'
}

{
    echo "| figure | Soravin | baseline | ratio | goal | met | how |"
    echo "|---|---|---|---|---|---|---|"
    "$bin/bench_startup" "${startup[@]}" "$bin/bench_startup_soravin" "$bin/bench_startup_same" \
        "$bin/bench_startup_bare"
    callgrind_rows
    QT_QPA_PLATFORM=offscreen "$bin/bench_clicks" "${clicks[@]}"
} | tee "$work/table.md"

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)"
