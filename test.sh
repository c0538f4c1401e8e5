#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set up, check the formatting, build with AddressSanitizer and UndefinedBehaviorSanitizer,
# and run every test.
#
# Run as root (as CI does), it still runs every test: the tests whose fault needs a
# permission to bite run themselves once more as uid 65534 (tests/support:
# run_as_unprivileged_user), and ctest runs in a mount namespace of its own with a second
# volume for the drive tests (scripts/with_second_volume.sh). The locales of the locale
# tests are generated into the build when the system has none.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build-tests"
"$here/scripts/setup.sh" test
status=0
"$here/scripts/check_format.sh" || status=1
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRIMTAG_SANITIZE=ON -DBRIMTAG_WERROR=ON -DBRIMTAG_TESTS=ON
cmake --build "$build"
# The locales of the table in tests/engine/format_date_time_test.cpp.
"$here/scripts/make_test_locales.sh" "$build/locales" de_DE fr_FR en_GB en_US ja_JP
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
"$here/scripts/with_second_volume.sh" "$build/second-volume" \
    ctest --output-on-failure -j "$(nproc)" --timeout 900 2>&1 | tee "$build/ctest.log" ||
    status=1
# The fuzz targets for 20 s each (fuzz/run.sh tells how to run them long); a crash fails
# the run. ctest's summary line is repeated last, with the tests that did not run.
"$here/fuzz/run.sh" 20 || status=1
sed -n '/^The following tests did not run:/,/^$/p' "$build/ctest.log"
grep -E '^[0-9]+% tests passed' "$build/ctest.log" | tail -n 1
exit "$status"
