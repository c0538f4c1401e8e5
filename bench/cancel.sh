#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cancel benchmark: the time from Cancel to nothing partial left, while one large file is
# being copied, on every target the bench can make (bench/cancel_bench.cpp says what one
# round measures and how the time divides into the click's wait and the cleanup).
#
#   bench/cancel.sh                       # 5 rounds on every target
#   RUNS=9 bench/cancel.sh
#   KINDS="fusefat stick" bench/cancel.sh # some targets only: tmpfs ext4 stick fusefat
#   SIZE_MIB=2000 WAIT=1 bench/cancel.sh  # the source's size, the seconds before Cancel
#   MODES="durable fast" bench/cancel.sh  # fast: the run without flushes (--no-sync)
#
# Targets (all need root; skipped with the reason otherwise):
#   tmpfs    a tmpfs of its own
#   ext4     an ext4 image of its own on a loop device
#   stick    the same, with the writes of the bench's process held to STICK_BPS bytes a
#            second (default 20 MB/s, a slow USB stick) by a blkio throttle of the loop device
#   fusefat  a FAT32 image mounted by fusefat, as a FAT stick is mounted without the kernel
# The source lives in BENCH_DIR (default TMPDIR or /tmp), read from the page cache. Every
# round is printed; each row gives the median total. Target: within 200 ms on every target.
# Nothing here is part of the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$here/bench/bench_common.sh"
build="$here/build-bench-cancel"
runs="${RUNS:-5}"
kinds="${KINDS:-tmpfs ext4 stick fusefat}"
modes="${MODES:-durable fast}"
size_mib="${SIZE_MIB:-2000}"
wait_seconds="${WAIT:-1}"
stick_bps="${STICK_BPS:-20000000}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_BENCH=ON \
    -DBRIMTAG_TESTS=OFF >/dev/null
cmake --build "$build" --target cancel_bench >/dev/null
bench_bin="$build/bin/cancel_bench"

work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/brimtag-cancel.XXXXXX")"
throttle=""
fuse_point=""
cleanup() {
    cd /
    if [ -n "$fuse_point" ]; then fusermount -u "$fuse_point" 2>/dev/null || umount -l "$fuse_point" || true; fi
    if [ -n "$throttle" ]; then
        echo $$ >/sys/fs/cgroup/blkio/cgroup.procs 2>/dev/null || true
        rmdir "$throttle" 2>/dev/null || true
    fi
    bench_fs_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
export XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home/runtime"
export BRIMTAG_LOCK_FOLDER="$work/home/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

source_file="$work/big.bin"
say "making a source of $size_mib MiB..."
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$source_file"

# The rounds of one target and mode: each into an empty folder, the data of the last
# flushed (untimed) before the next.
rounds() { # label folder mode
    local label="$1" folder="$2" mode="$3" totals=() line round
    for ((round = 1; round <= runs; round++)); do
        rm -rf "$folder/to"
        mkdir -p "$folder/to"
        sync -f "$folder/to"
        if [ "$mode" = fast ]; then
            line="$("$bench_bin" "$source_file" "$folder/to" "$wait_seconds" fast)" || true
        else
            line="$("$bench_bin" "$source_file" "$folder/to" "$wait_seconds")" || true
        fi
        printf '  %-16s round %d: %s\n' "$label $mode" "$round" "$line"
        totals+=("$(sed -n 's/.*total \([0-9.]*\) ms.*/\1/p' <<<"$line")")
    done
    printf '%-22s median %.1f ms from Cancel to nothing partial left (target 200)\n' \
        "$label $mode" "$(median "${totals[@]}")"
}

for kind in $kinds; do
    point="$work/$kind"
    case "$kind" in
    tmpfs | ext4)
        if ! bench_fs "$kind" "$point" 4096; then
            say "$kind: skipped: $bench_fs_skip"
            continue
        fi
        for mode in $modes; do rounds "$kind" "$point" "$mode"; done
        ;;
    stick)
        if ! bench_fs ext4 "$point" 4096; then
            say "stick: skipped: $bench_fs_skip"
            continue
        fi
        device="$(findmnt -n -o SOURCE "$point")"
        if [ ! -d /sys/fs/cgroup/blkio ]; then
            say "stick: skipped: no blkio throttle here (cgroup v1 blkio)"
            continue
        fi
        throttle="/sys/fs/cgroup/blkio/brimtag-cancel-$$"
        mkdir -p "$throttle"
        printf '%d:%d %d\n' "0x$(stat -L -c %t "$device")" "0x$(stat -L -c %T "$device")" \
            "$stick_bps" >"$throttle/blkio.throttle.write_bps_device"
        echo $$ >"$throttle/cgroup.procs"
        for mode in $modes; do rounds "stick" "$point" "$mode"; done
        echo $$ >/sys/fs/cgroup/blkio/cgroup.procs
        rmdir "$throttle"
        throttle=""
        ;;
    fusefat)
        if ! command -v fusefat >/dev/null || ! command -v mkfs.fat >/dev/null; then
            say "fusefat: skipped: fusefat or mkfs.fat is not installed (scripts/setup.sh)"
            continue
        fi
        mkdir -p "$point"
        truncate -s 3G "$point.img"
        bench_images+=("$point.img")
        mkfs.fat -F 32 "$point.img" >/dev/null
        if ! fusefat -o rw+ "$point.img" "$point" >/dev/null 2>&1; then
            say "fusefat: skipped: the image cannot be mounted (no /dev/fuse?)"
            continue
        fi
        fuse_point="$point"
        for mode in $modes; do rounds "fusefat" "$point" "$mode"; done
        fusermount -u "$point" || umount -l "$point"
        fuse_point=""
        ;;
    *) say "unknown target: $kind" ;;
    esac
done
say "$(machine_load)"
