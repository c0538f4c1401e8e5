#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floor under brimtag's runs of many small files, side by side with cp -n and with
# brimtag --no-sync on the same files (bench/name_floor_bench.cpp says what is timed).
#
#   bench/name_floor.sh                  # 10,000 files of 4 KiB, 5 rounds
#   FILES=100000 SIZE=1024 bench/name_floor.sh
#   BENCH_DIR=/mnt/disk bench/name_floor.sh   # fixtures on another file system
#
# Prints the medians and the ratios: the floor against cp -n (the best any run whose
# names are taken one link at a time can do against cp -n on this machine), and brimtag
# --no-sync against the floor (what brimtag spends beyond it). Nothing here is a test.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
runs="${RUNS:-5}"
files="${FILES:-10000}"
size="${SIZE:-4096}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_SANITIZE=OFF >/dev/null
cmake --build "$build" --target brimtag >/dev/null
c++ -std=c++20 -O2 -o "$build/name_floor_bench" "$here/bench/name_floor_bench.cpp"

work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-$here}}/brimtag-floor.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY
ulimit -s unlimited 2>/dev/null || true
python3 - "$work/src" "$files" "$size" <<'PY'
import os, sys
folder, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder)
for i in range(1, count + 1):
    with open(os.path.join(folder, "f%07d.d" % i), "wb") as f:
        f.write(os.urandom(size))
PY
sync
cd "$work/src"
sources=(f*.d)

now() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fresh() { rm -rf "$work/dst" && mkdir "$work/dst" && sync; }

t_cp=() t_brimtag=() t_floor=()
for ((round = 0; round < runs; round++)); do
    fresh
    start=$(now) && cp -n "${sources[@]}" "$work/dst/" && t_cp+=($(($(now) - start)))
    fresh
    start=$(now)
    "$build/bin/brimtag" --no-sync -f2 "-p$work/dst" "${sources[@]}" >/dev/null
    t_brimtag+=($(($(now) - start)))
    fresh
    t_floor+=("$("$build/name_floor_bench" "$work/dst" "${sources[@]}" |
        sed -n 's/^floor for .*: \([0-9.]*\) s$/\1/p' | awk '{ printf "%d", $1 * 1e9 }')")
done
fresh
"$build/name_floor_bench" "$work/dst" "${sources[@]}" | head -1

cp_s=$(median "${t_cp[@]}")
brimtag_s=$(median "${t_brimtag[@]}")
floor_s=$(median "${t_floor[@]}")
awk -v c="$cp_s" -v b="$brimtag_s" -v f="$floor_s" -v n="$files" -v s="$size" -v r="$runs" \
    -v cores="$(nproc)" 'BEGIN {
    printf "name floor: %d files of %d bytes, medians of %d rounds, %d cores\n", n, s, r, cores
    printf "cp -n             %8.3f s\n", c / 1e9
    printf "floor             %8.3f s   ratio to cp -n %.3f\n", f / 1e9, f / c
    printf "brimtag --no-sync %8.3f s   ratio to cp -n %.3f, to the floor %.3f\n", b / 1e9, b / c, b / f
}'
