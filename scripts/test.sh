#!/usr/bin/env bash
# Sets up this machine, builds Norvik and runs every test: the full suite under Xvfb, then the
# engine's concurrency stress test in a ThreadSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

# Builds in a fresh clone reuse the compiler cache of earlier ones.
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)

configure() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    [ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

echo "== Build and run the test suite"
configure build
cmake --build build -j "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Concurrency stress test under ThreadSanitizer"
configure build-tsan -DNORVIK_SANITIZER=thread -DNORVIK_BUILD_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target NorvikStressTests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/NorvikStressTests

echo "== All tests passed"
