#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang 14 under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every target for SECONDS (default 20), all targets at once. Fails when a target
# finds a crash, a broken rule or a hang; the input that did it is written to
# <build>/crashes/ (keep it in fuzz/corpus/<target>/ once the fault is mended).
#
#   fuzz/run.sh                  20 seconds each, as ./test.sh runs it
#   fuzz/run.sh 600              a long run: 10 minutes each
#   BRIMTAG_FUZZ_JOBS=2 fuzz/run.sh 300
#                                two processes per target (10 CPU-minutes each)
#
# The build goes to $BRIMTAG_FUZZ_BUILD (default: build-fuzz in the checkout). Inputs found
# on the way go to <build>/corpus/<target>/; the committed seeds in fuzz/corpus/ are only read.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-20}"
build="${BRIMTAG_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${BRIMTAG_FUZZ_JOBS:-1}"
compiler="${BRIMTAG_FUZZ_CXX:-clang++-14}"

if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "fuzz: $compiler is not installed; the fuzz targets are skipped"
    exit 0
fi

CXX="$compiler" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIMTAG_FUZZ=ON -DBRIMTAG_SANITIZE=ON -DBRIMTAG_TESTS=OFF >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }

targets=(
    split_command_line_fuzz
    batch_arguments_fuzz
    format_date_time_fuzz
    text_helpers_fuzz
    profile_reader_fuzz
    load_labels_fuzz
    journal_reader_fuzz
    capture_time_fuzz
)

export ASAN_OPTIONS="abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
mkdir -p "$build/crashes" "$build/logs"
parallel=()
if ((jobs > 1)); then
    parallel=(-fork="$jobs")
fi

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    # -timeout: an input that takes 10 s is a hang, reported like a crash.
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        "${parallel[@]}" -artifact_prefix="$build/crashes/$target-" \
        "$build/corpus/$target" "$here/corpus/$target" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    log="$build/logs/$target.log"
    if wait "${pids[$i]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{s += $2} END {print s + 0}')"
        echo "fuzz: $target: ${seconds} s x $jobs, $runs inputs, nothing found"
    else
        failed=1
        echo "fuzz: $target: FOUND A FAULT (log: $log)"
        grep -E 'rule broken|ERROR: |SUMMARY|Test unit written' "$log" | head -5 || true
    fi
done
exit "$failed"
