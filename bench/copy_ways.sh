#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What each crash-safe way of making a copy costs on each kind of file system, side by
# side with cp -n on the same files (bench/copy_ways_bench.cpp says what a way does).
# The figures behind the engine's choice of a way per file system (engine/copy_way_choice.h).
#
#   bench/copy_ways.sh                          # every kind, 9 rounds
#   KINDS="xfs btrfs" RUNS=11 bench/copy_ways.sh
#   MODES=fast bench/copy_ways.sh               # no durable rows
#   FILES=2000 bench/copy_ways.sh               # fewer files of 4 KiB (SIZE=bytes)
#
# Kinds: ext4, xfs and btrfs loop images of the bench's own (each tool's defaults), a tmpfs
# of its own (those need root; skipped with the reason otherwise), and root, a folder on
# the file system that holds BENCH_DIR. On each, every contender copies the sources (on the
# same file system) into an empty folder; the order turns by one place every round, every
# round is printed, and each row gives the median of the per-round ratios against cp -n
# (durable rows: against cp -n followed by sync -f of that file system). Rows: plain (the
# file created under its name, as cp -n does: the floor, not a crash-safe way), then each
# way one by one (0) and with 2 workers writing ahead while one thread names (2).
# Nothing here is a test.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$here/bench/bench_common.sh"
build="$here/build-bench"
runs="${RUNS:-9}"
[ "$runs" -ge 9 ] || runs=9
files="${FILES:-10000}"
size="${SIZE:-4096}"
kinds="${KINDS:-ext4 xfs btrfs tmpfs root}"
modes=" ${MODES:-fast durable} "
started_load="$(machine_load)"

mkdir -p "$build"
bench_bin="$build/copy_ways_bench"
c++ -std=c++20 -O2 -pthread -o "$bench_bin" "$here/bench/copy_ways_bench.cpp"

work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/brimtag-ways.XXXXXX")"
trap 'cd /; bench_fs_cleanup; rm -rf "$work"' EXIT
ulimit -s unlimited 2>/dev/null || true
image_mib=$((files * (size + 4096) * 4 / 1048576 + 512))

c_cpn() { cp -n "$src"/f*.d "$dst/"; }
c_cpn_syncf() { c_cpn && sync -f "$dst"; }
way_contender() { # way workers durable
    "$bench_bin" "$1" "$2" "$3" "$dst" "$src"/f*.d
}

fast=(cpn plain:0:0)
durable=(cpn_syncf plain:0:1)
for way in unnamed rename link; do
    for workers in 0 2; do
        fast+=("$way:$workers:0")
        durable+=("$way:$workers:1")
    done
done

summary=()
measure() { # kind folder label contenders...
    local kind="$1" folder="$2" label="$3"
    shift 3
    local contenders=("$@") who round
    local -A times=()
    src="$folder/src"
    dst="$folder/dst"
    for ((round = 0; round < runs; round++)); do
        local row="$kind $label round $((round + 1)):"
        for who in $(rotated "$round" "${contenders[@]}"); do
            rm -rf "$dst" && mkdir "$dst" && sync -f "$folder"
            local t
            if [[ $who == *:* ]]; then
                IFS=: read -r w n d <<<"$who"
                t=$(timed way_contender "$w" "$n" "$d")
            else
                t=$(timed "c_$who")
            fi
            [ "$(find "$dst" -maxdepth 1 -type f | wc -l)" -eq "$files" ] ||
                say "warning: $who left $(find "$dst" -maxdepth 1 | wc -l) entries"
            times[$who]+=" $t"
            row+=" $who $t"
        done
        echo "$row"
    done
    rm -rf "$dst"
    local base="${contenders[0]}"
    for who in "${contenders[@]:1}"; do
        # shellcheck disable=SC2086
        summary+=("$(printf '%-6s %-8s %-12s median %7.3f s   %-9s %7.3f s   ratio %.3f' \
            "$kind" "$label" "$who" "$(median ${times[$who]})" "$base" \
            "$(median ${times[$base]})" "$(median_ratio "${times[$who]}" "${times[$base]}")")")
    done
    summary+=("$(printf '%-6s %-8s (%s, at its end)' "$kind" "$label" "$(machine_load)")")
}

for kind in $kinds; do
    folder="$work/$kind"
    if [ "$kind" = root ]; then
        mkdir -p "$folder"
    elif ! bench_fs "$kind" "$folder" "$image_mib"; then
        summary+=("$(printf '%-6s skipped: %s' "$kind" "$bench_fs_skip")")
        continue
    fi
    say "$kind ($(fs_kind "$folder")): making $files files of $size bytes ..."
    make_files "$folder/src" "$files" "$size"
    sync -f "$folder"
    [[ $modes == *" fast "* ]] && measure "$kind" "$folder" fast "${fast[@]}"
    [[ $modes == *" durable "* ]] && measure "$kind" "$folder" durable "${durable[@]}"
    rm -rf "$folder/src"
    if [ "$kind" != root ]; then
        umount "$folder" && bench_mounts=("${bench_mounts[@]/$folder/}")
        rm -f "$folder.img"
    fi
done

echo
echo "copy ways: $files files of $size bytes, medians of $runs rounds, $(uname -r)"
echo "at the start: $started_load; at the end: $(machine_load)"
printf '%s\n' "${summary[@]}"
