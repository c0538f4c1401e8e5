#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two or more brimtag binaries side by side with cp -n on the same 10,000 files of 4 KiB,
# in an order that turns by one place every round: the figure behind "new / old" in a
# change's message. Every round is printed; each binary's median, its median per-round
# ratio to cp -n and to the first binary, and the load average come last.
#
#   bench/compare_builds.sh old/brimtag new/brimtag     # ext4 --no-sync, 11 rounds
#   KIND=tmpfs RUNS=15 bench/compare_builds.sh a b c    # ext4 xfs btrfs tmpfs (root only)
#   DURABLE=1 bench/compare_builds.sh a b               # the durable runs, against cp -n
#                                                       # then sync -f of its file system
#   FILES=100000 SIZE=1024 bench/compare_builds.sh a b
#
# The files live on a file system of the bench's own (bench/bench_common.sh); nothing here
# is a test. Copy a binary out of its build folder first if that folder is rebuilt.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$here/bench/bench_common.sh"
kind="${KIND:-ext4}"
runs="${RUNS:-11}"
files="${FILES:-10000}"
size="${SIZE:-4096}"
durable="${DURABLE:-0}"
if [ $# -lt 1 ]; then
    say "usage: [KIND=ext4] [RUNS=11] [DURABLE=1] $0 brimtag-binary..."
    exit 2
fi
bins=("$@")
started_load="$(machine_load)"

work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/brimtag-compare.XXXXXX")"
trap 'cd /; bench_fs_cleanup; rm -rf "$work"' EXIT
fs="$work/fs"
if ! bench_fs "$kind" "$fs" $((files * (size + 4096) * 3 / 1048576 + 512)); then
    say "no $kind file system of the bench's own: $bench_fs_skip"
    exit 1
fi
mkdir -m 700 "$work/runtime"
# The runs keep their undo journals in the bench's own folder.
export XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY
make_files "$fs/src" "$files" "$size"
sync -f "$fs"
cd "$fs/src"
sources=(f*.d)

c_cp() {
    cp -n "${sources[@]}" "$fs/dst/"
    if [ "$durable" = 1 ]; then sync -f "$fs/dst"; fi
}
c_build() { # index
    if [ "$durable" = 1 ]; then
        "${bins[$1]}" -f2 "-p$fs/dst" "${sources[@]}"
    else
        "${bins[$1]}" --no-sync -f2 "-p$fs/dst" "${sources[@]}"
    fi
}

names=(cp)
for ((i = 0; i < ${#bins[@]}; i++)); do names+=("b$i"); done
declare -A times
for ((round = 0; round < runs; round++)); do
    row="$kind, round $((round + 1)) of $runs:"
    for who in $(rotated "$round" "${names[@]}"); do
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync -f "$fs"
        if [ "$who" = cp ]; then
            t=$(timed c_cp)
        else
            t=$(timed c_build "${who#b}")
        fi
        times[$who]+=" $t"
        row+=" $who $t"
    done
    say "$row"
done

peer="cp -n"
if [ "$durable" = 1 ]; then peer="cp -n, sync -f"; fi
printf '%d files of %d bytes on %s, %s, medians of %d rounds\n' "$files" "$size" "$kind" \
    "$([ "$durable" = 1 ] && echo durable || echo --no-sync)" "$runs"
echo "at the start: $started_load; at the end: $(machine_load)"
# shellcheck disable=SC2086
printf '%-14s %8.3f s\n' "$peer" "$(median ${times[cp]})"
for ((i = 0; i < ${#bins[@]}; i++)); do
    # shellcheck disable=SC2086
    printf 'b%d %s\n   %8.3f s   ratio to %s %.3f, to b0 %.3f\n' "$i" "${bins[$i]}" \
        "$(median ${times[b$i]})" "$peer" "$(median_ratio "${times[b$i]}" "${times[cp]}")" \
        "$(median_ratio "${times[b$i]}" "${times[b0]}")"
done
