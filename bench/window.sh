#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Window benchmark: the time from start to the window shown, with ordinary folders and with
# a folder of 100,000 files on both sides (the file lists read them once the window shows).
#
#   bench/window.sh [path/to/brimtag]     # default: a release build in build-bench-window/
#   RUNS=9 bench/window.sh                # more rounds (median printed)
#
# The window installs its closing-signal handlers right after it has been shown, so the
# moment SIGTERM shows up in the process's caught signals (/proc/<pid>/status) is the
# moment the window is up; the script then sends SIGTERM and the window closes as by its
# close button. Runs on the display of $DISPLAY when there is one, else on Qt's offscreen
# platform. Targets: shown within 0.5 s; the 100,000-file folder listed within 1 s.
# Nothing here is part of the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-5}"
program="${1:-}"
if [[ -z "$program" ]]; then
    cmake -S "$here" -B "$here/build-bench-window" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRIMTAG_TESTS=OFF >/dev/null
    cmake --build "$here/build-bench-window" --target brimtag >/dev/null
    program="$here/build-bench-window/bin/brimtag"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime" "$work/small" "$work/large"
chmod 700 "$work/runtime"
for i in $(seq 1 20); do : >"$work/small/file$i.txt"; done
echo "making 100,000 files..." >&2
(cd "$work/large" && seq -f 'file%06g.txt' 1 100000 | xargs touch)

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

now_ns() { date +%s%N; }

# One start with these source and target folders: prints the milliseconds from the start
# to the window shown.
shown_after() {
    local source="$1" target="$2" folder="$work/program"
    rm -rf "$folder" && mkdir -p "$folder"
    cp "$program" "$folder/brimtag"
    # A copy of a build's program finds its libraries beside it, as a portable copy does.
    local library
    for library in "$(dirname "$program")"/brimtag-*.so; do
        [[ -e "$library" ]] && cp "$library" "$folder/"
    done
    printf '[BrimTag]\nPath_From=%s\nPath_To=%s\n' "$source" "$target" >"$folder/brimtag.ini"
    local start end pid mask line
    start=$(now_ns)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime" \
        "$folder/brimtag" >/dev/null 2>&1 &
    pid=$!
    while :; do
        mask=""
        # Until the exec the child is still this shell, with handlers of its own.
        if [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$folder/brimtag" ]]; then
            sleep 0.001
            continue
        fi
        while read -r line; do
            [[ "$line" == SigCgt:* ]] && mask="${line#SigCgt:}"
        done <"/proc/$pid/status" 2>/dev/null || true
        # SIGTERM is signal 15: bit 14 of the mask.
        if [[ -n "$mask" ]] && (((16#${mask//[[:space:]]/} >> 14) & 1)); then
            break
        fi
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; return 1; }
        sleep 0.002
    done
    end=$(now_ns)
    kill -TERM "$pid"
    wait "$pid" || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for case in small large; do
    times=()
    for _ in $(seq 1 "$runs"); do
        times+=("$(shown_after "$work/$case" "$work/$case")")
    done
    printf '%-6s folders on both sides: shown after %s ms (median of %s: %s)\n' "$case" \
        "$(printf '%s\n' "${times[@]}" | median)" "$runs" "${times[*]}"
done

# --- answering events during a copy of 100,000 files ------------------------------------
# The window copies every file of a folder of 100,000 files of 1 KiB (durable, as the window
# always copies) while a timer inside the program asks to run every 10 ms; how long it had
# to wait is how long any event waited. Each round prints the longest wait with when it
# began and ended (milliseconds from the copy command's start), the four next longest and
# the 99th percentile. Target: within 100 ms throughout the run, its last steps included.
build_copy="$here/build-bench-window"
cmake -S "$here" -B "$build_copy" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_BENCH=ON >/dev/null
cmake --build "$build_copy" --target window_copy_bench >/dev/null
echo "making 100,000 files of 1 KiB to copy..." >&2
mkdir -p "$work/copy_from"
python3 - "$work/copy_from" <<'PYTHON'
import os, sys
block = os.urandom(1024)
for i in range(100000):
    with open(os.path.join(sys.argv[1], "f%06d.dat" % i), "wb") as f:
        f.write(block)
PYTHON
for round in $(seq 1 "${COPY_RUNS:-1}"); do
    rm -rf "$work/copy_to" "$work/copy_program"
    mkdir -p "$work/copy_to" "$work/copy_program"
    printf '[BrimTag]\nPath_From=%s\nPath_To=%s\n' "$work/copy_from" "$work/copy_to" \
        >"$work/copy_program/brimtag.ini"
    printf 'copy round %s: ' "$round"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime" \
        "$build_copy/bin/window_copy_bench" "$work/copy_program"
    copied=$(find "$work/copy_to" -type f | wc -l)
    [[ "$copied" -eq 100000 ]] || echo "WARNING: $copied copies, not 100000"
done
