#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floor under brimtag's runs of many small files, side by side with cp -n and with
# brimtag --no-sync on the same files (bench/name_floor_bench.cpp says what is timed).
#
#   bench/name_floor.sh                  # 10,000 files of 4 KiB, 9 rounds, on ext4
#   FILES=100000 SIZE=1024 bench/name_floor.sh
#   KIND=xfs bench/name_floor.sh         # on another file system of its own: ext4 xfs
#                                        # btrfs tmpfs, or root (a folder of BENCH_DIR)
#   DURABLE=1 bench/name_floor.sh        # the durable floor, side by side with cp -n then
#                                        # sync -f and with brimtag's durable run; its
#                                        # journal is kept where brimtag keeps its own
#
#   PIPELINES="unnamed:2 hidden:1" bench/name_floor.sh
#                                        # the pipelines timed beside them, each a way and a
#                                        # number of writers (bench/pipeline_floor_bench.cpp);
#                                        # "" for none. By default the unnamed file with 1, 2
#                                        # and 3 writers and the hidden name with 1 and 2
#
# The files live on a file system of the bench's own (a loop image made with its mkfs's
# defaults, or a tmpfs; root only: otherwise, or with KIND=root, a folder of BENCH_DIR).
# The contenders run in an order that turns by one place every round; every round is
# printed, and the ratios are medians of the per-round ratios: the floor against cp -n (the
# best any run whose names are taken one link at a time can do against cp -n here), and
# brimtag --no-sync against cp -n and against the floor (what brimtag spends beyond it).
# Each pipeline is a whole run made of the calls brimtag must make, writers and the names
# overlapped, with a hand-off that costs nothing (spinning threads): its ratio to cp -n is
# the least a run can reach by that way with that many writers, and brimtag's ratio to the
# best of them what brimtag spends beyond it.
# The load average is printed with them. Nothing here is a test.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$here/bench/bench_common.sh"
build="$here/build-bench"
runs="${RUNS:-9}"
[ "$runs" -ge 9 ] || runs=9
files="${FILES:-10000}"
size="${SIZE:-4096}"
kind="${KIND:-ext4}"
started_load="$(machine_load)"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_SANITIZE=OFF >/dev/null
cmake --build "$build" --target brimtag >/dev/null
c++ -std=c++20 -O2 -o "$build/name_floor_bench" "$here/bench/name_floor_bench.cpp"
c++ -std=c++20 -O2 -pthread -o "$build/pipeline_floor_bench" "$here/bench/pipeline_floor_bench.cpp"

work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/brimtag-floor.XXXXXX")"
trap 'cd /; bench_fs_cleanup; rm -rf "$work"' EXIT
fs="$work/fs"
if [ "$kind" = root ]; then
    mkdir "$fs"
elif ! bench_fs "$kind" "$fs" $((files * (size + 4096) * 3 / 1048576 + 512)); then
    say "no $kind file system of the bench's own ($bench_fs_skip): measuring in $work"
    kind=root
    fs="$work/fs"
    mkdir -p "$fs"
fi
mkdir -m 700 "$work/runtime"
# The runs keep their undo journals in the bench's own folder: pruning them must never
# touch the user's history.
export XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY
ulimit -s unlimited 2>/dev/null || true
# Every file of the list is held open, unnamed, before the floor is timed.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
make_files "$fs/src" "$files" "$size"
sync -f "$fs"
cd "$fs/src"
sources=(f*.d)

durable="${DURABLE:-0}"
what="name floor" cp_label="cp -n" brimtag_label="brimtag --no-sync"
if [ "$durable" = 1 ]; then
    what="durable name floor" cp_label="cp -n, sync -f" brimtag_label="brimtag (durable)"
fi
c_cpn() {
    cp -n "${sources[@]}" "$fs/dst/"
    if [ "$durable" = 1 ]; then sync -f "$fs/dst"; fi
}
c_brimtag() {
    if [ "$durable" = 1 ]; then
        "$build/bin/brimtag" -f2 "-p$fs/dst" "${sources[@]}"
    else
        "$build/bin/brimtag" --no-sync -f2 "-p$fs/dst" "${sources[@]}"
    fi
}
# The floor as the program times it itself, without its start-up and its unnamed files.
floor_seconds() {
    if [ "$durable" = 1 ]; then
        mkdir -p "$XDG_STATE_HOME"
        "$build/name_floor_bench" --durable "$XDG_STATE_HOME/floor-journal" "$fs/dst" \
            "${sources[@]}" | sed -n 's/^durable floor for .*: \([0-9.]*\) s$/\1/p'
    else
        "$build/name_floor_bench" "$fs/dst" "${sources[@]}" |
            sed -n 's/^floor for .*: \([0-9.]*\) s$/\1/p'
    fi
}

# A pipeline as way:writers, timed as a whole like cp and brimtag.
# shellcheck disable=SC2206
pipelines=(${PIPELINES-unnamed:1 unnamed:2 unnamed:3 hidden:1 hidden:2})
c_pipeline() { # way:writers
    local options=(--writers "${1#*:}")
    if [ "${1%%:*}" = hidden ]; then options+=(--hidden); fi
    if [ "$durable" = 1 ]; then options+=(--durable); fi
    mkdir -p "$XDG_STATE_HOME"
    "$build/pipeline_floor_bench" "${options[@]}" "$XDG_STATE_HOME/pipeline-journal" "$fs/dst" \
        "${sources[@]}"
}
contenders=(cpn brimtag floor)
for p in "${pipelines[@]}"; do contenders+=("pipe_$p"); done

declare -A times
for ((round = 0; round < runs; round++)); do
    row="$what on $kind, round $((round + 1)) of $runs:"
    for who in $(rotated "$round" "${contenders[@]}"); do
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync -f "$fs"
        if [ "$who" = floor ]; then
            t=$(floor_seconds)
        elif [ "${who#pipe_}" != "$who" ]; then
            t=$(timed c_pipeline "${who#pipe_}")
        else
            t=$(timed "c_$who")
        fi
        times[$who]+=" $t"
        row+=" $who $t"
    done
    say "$row"
done
rm -rf "$fs/dst" && mkdir "$fs/dst"
if [ "$durable" = 1 ]; then
    "$build/name_floor_bench" --durable "$XDG_STATE_HOME/floor-journal" "$fs/dst" "${sources[@]}" |
        head -1
else
    "$build/name_floor_bench" "$fs/dst" "${sources[@]}" | head -1
fi

printf '%s: %d files of %d bytes on %s (%s), medians of %d rounds\n' "$what" "$files" "$size" \
    "$kind" "$(fs_kind "$fs")" "$runs"
echo "at the start: $started_load; at the end: $(machine_load)"
# shellcheck disable=SC2086
printf '%-17s %8.3f s\n' "$cp_label" "$(median ${times[cpn]})"
# shellcheck disable=SC2086
printf 'floor             %8.3f s   ratio to %s %.3f\n' "$(median ${times[floor]})" "$cp_label" \
    "$(median_ratio "${times[floor]}" "${times[cpn]}")"
# shellcheck disable=SC2086
printf '%-17s %8.3f s   ratio to %s %.3f, to the floor %.3f\n' "$brimtag_label" \
    "$(median ${times[brimtag]})" "$cp_label" "$(median_ratio "${times[brimtag]}" "${times[cpn]}")" \
    "$(median_ratio "${times[brimtag]}" "${times[floor]}")"
for p in "${pipelines[@]}"; do
    # shellcheck disable=SC2086
    printf 'pipeline %-8s %8.3f s   ratio to %s %.3f, brimtag to it %.3f\n' "$p" \
        "$(median ${times[pipe_$p]})" "$cp_label" \
        "$(median_ratio "${times[pipe_$p]}" "${times[cpn]}")" \
        "$(median_ratio "${times[brimtag]}" "${times[pipe_$p]}")"
done
