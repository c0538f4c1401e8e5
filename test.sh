#!/usr/bin/env bash
# Set up, build with AddressSanitizer and UndefinedBehaviorSanitizer, and run every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRIMTAG_SANITIZE=ON -DBRIMTAG_WERROR=ON -DBRIMTAG_TESTS=ON
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 900 2>&1 | tee "$build/ctest.log" || status=1
# The fuzz targets for 20 s each (fuzz/run.sh tells how to run them long); a crash fails
# the run. ctest's summary line is repeated last.
"$here/fuzz/run.sh" 20 || status=1
grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1
exit "$status"
