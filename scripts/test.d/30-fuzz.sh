#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each from its seed corpus for a bounded time. A crash, a sanitizer report or a
# broken invariant fails the stage and leaves the input that caused it.
#   $1: the main build folder; the fuzzing build goes beside it, in build-fuzz
#   (SORAVIN_FUZZ_DIR sets another folder, SORAVIN_FUZZ_SECONDS the time per harness).
set -euo pipefail
cd "$(dirname "$0")/../.."
main_build=$1
dir=${SORAVIN_FUZZ_DIR:-$(dirname "$main_build")/build-fuzz}
seconds=${SORAVIN_FUZZ_SECONDS:-45}
harnesses=(conversions check)

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DSORAVIN_FUZZ=ON >/dev/null
cmake --build "$dir" --target "${harnesses[@]/#/fuzz_}"

out=$dir/fuzz-out
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The harnesses run side by side; new inputs go to a scratch corpus, not to the repository.
pids=()
for name in "${harnesses[@]}"; do
    mkdir -p "$out/$name/corpus"
    "$dir/tests/reliability/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$out/$name/" "$out/$name/corpus" "tests/reliability/fuzz/corpus/$name" \
        >"$out/$name.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!harnesses[@]}"; do
    name=${harnesses[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log")
        echo "fuzz_$name: ${seconds} s, ${runs:-?} executions, no failure"
    else
        status=1
        echo "fuzz_$name FAILED; its log:" >&2
        tail -n 60 "$out/$name.log" >&2
        for crash in "$out/$name"/crash-* "$out/$name"/leak-* "$out/$name"/timeout-*; do
            [ -e "$crash" ] || continue
            echo "input $crash:" >&2
            od -c "$crash" | head -n 20 >&2
        done
    fi
done
exit $status
