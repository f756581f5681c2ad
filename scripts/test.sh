#!/usr/bin/env bash
# Sets up this machine, builds Norvik and runs every test: the full suite under Xvfb, both
# plug-in formats in a headless Ardour, the engine's concurrency stress test in a
# ThreadSanitizer build, the full suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh --tests

# Builds in a fresh clone reuse the compiler cache of earlier ones.
export CCACHE_BASEDIR="$PWD"
# Debug info names the build folder; leaving it out of the hash lets other clones hit the cache.
export CCACHE_NOHASHDIR=1
jobs=$(nproc)

# Every processor analyses its sample folders into the sample index below the cache folder; the
# test programs, the soak and the fuzzers keep theirs out of the user's. The compiler cache,
# which also lives below it by default, stays where it is.
CCACHE_DIR="$(ccache --get-config cache_dir)"
export CCACHE_DIR
XDG_CACHE_HOME="$(mktemp -d -t norvik-test-cache.XXXXXX)"
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT

configure() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    [ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

echo "== Build and run the test suite"
configure build
cmake --build build -j "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs" -LE daw

echo "== Norvik in a real DAW: the VST3 and the LV2 through a headless Ardour round trip"
ctest --test-dir build --verbose --no-tests=error -L daw

echo "== Concurrency stress test under ThreadSanitizer"
configure build-tsan -DNORVIK_SANITIZER=thread -DNORVIK_BUILD_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target NorvikStressTests NorvikSoak
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/tests/NorvikStressTests
build-tsan/tests/NorvikSoak "${NORVIK_SOAK_SECONDS:-30}"
unset TSAN_OPTIONS

echo "== Every test again under AddressSanitizer + UndefinedBehaviorSanitizer (clang)"
configure build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DNORVIK_SANITIZER=address -DNORVIK_BUILD_FUZZERS=ON -DNORVIK_BUILD_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/sanitizers/ubsan.supp"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan --output-on-failure -j "$jobs"

: "${NORVIK_FUZZ_SECONDS:=90}"
echo "== Fuzzing: every committed input, then at most $NORVIK_FUZZ_SECONDS s of exploration per target"
# The replay of the seeds and of every input that once crashed a target gives the same result on
# every machine. The exploration after it starts from a fixed seed and stops after a fixed number
# of runs or NORVIK_FUZZ_SECONDS, whichever comes first; a crash in it fails the stage with the
# sanitizer's whole report, and its input goes to tests/fuzz/regressions/ once fixed.
seeds=build-asan/fuzz-seeds
rm -rf "$seeds" build-asan/fuzz-corpus build-asan/fuzz-crashes && build-asan/tests/fuzz/NorvikMakeFuzzSeeds "$seeds"
fuzz() { # lines of the log to show on success, program, log file, libFuzzer arguments...
    local shown=$1 program=$2 log=$3; shift 3
    if ! "build-asan/tests/fuzz/Norvik${program}Fuzzer" "$@" > "$log" 2>&1; then
        echo "!! Norvik${program}Fuzzer failed; its report:"
        grep -v '^#[0-9]' "$log" # all but the progress lines
        return 1
    fi
    [ "$shown" -eq 0 ] || tail -n "$shown" "$log"
}
for target in State:state:60000 SampleFile:sample:30000 Kit:kit:400000; do
    IFS=: read -r program inputs runs <<< "$target"
    corpus=build-asan/fuzz-corpus/$inputs crashes=build-asan/fuzz-crashes/$inputs/
    mkdir -p "$corpus" "$crashes"
    mapfile -t committed < <(find "$seeds/$inputs" tests/fuzz/regressions/$inputs -type f | LC_ALL=C sort)
    fuzz 0 "$program" "build-asan/fuzz-$inputs-replay.log" "${committed[@]}"
    echo "Norvik${program}Fuzzer: ${#committed[@]} committed inputs replayed"
    fuzz 5 "$program" "build-asan/fuzz-$inputs.log" "$corpus" "$seeds/$inputs" -seed=1 -runs="$runs" \
        -max_total_time="$NORVIK_FUZZ_SECONDS" -timeout=120 -rss_limit_mb=4096 \
        -artifact_prefix="$crashes" -print_final_stats=1
done

echo "== All tests passed"
