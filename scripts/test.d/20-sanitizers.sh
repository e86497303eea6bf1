#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (LeakSanitizer on). Any report fails the stage.
#   $1: the main build folder; the sanitizer build goes beside it, in build-asan
#   (SORAVIN_ASAN_DIR sets another folder).
set -euo pipefail
cd "$(dirname "$0")/../.."
main_build=$1
dir=${SORAVIN_ASAN_DIR:-$(dirname "$main_build")/build-asan}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

# Build only what the tests run: every executable that a test names, and the program.
known=$(ninja -C "$dir" -t targets all | sed -n 's/^\([^:/]*\): phony$/\1/p')
targets=(soravin)
while read -r path; do
    name=${path##*/}
    grep -qxF "$name" <<<"$known" && targets+=("$name")
done < <(grep -rhoE '"[^"]*"' --include=CTestTestfile.cmake "$dir" | tr -d '"' | grep "^$dir/" | sort -u)
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
echo "Building with sanitizers: ${targets[*]}"
cmake --build "$dir" --target "${targets[@]}"

supp=$PWD/tests/reliability/sanitizers
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
log=$dir/sanitizers.log
status=0
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --output-log "$log" || status=$?

# A report that did not end its test (in a child process, say) still fails the stage.
if grep -nE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
    echo "sanitizer reports in $log" >&2
    status=1
fi
exit $status
