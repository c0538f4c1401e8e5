# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the benchmark scripts source: file systems of their own (loop images and a
# tmpfs), rotated rounds, timing, medians of per-round ratios and the machine's load.
# Sourced, never run; the caller sets `set -euo pipefail` and defines nothing of these.

say() { printf '%s\n' "$*" >&2; }

# The load average of the last 1, 5 and 15 minutes, and the core count.
machine_load() { printf '%s cores, load %s' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"; }

# --- file systems of the bench's own ----------------------------------------------------

bench_mounts=()  # mount points to undo, newest last
bench_images=()  # image files to remove
bench_fs_skip="" # why the last bench_fs made nothing

# Mounts a new file system of that kind (ext4, xfs, btrfs: an image file of `size` MiB on
# a loop device; tmpfs: a tmpfs of that size) at <mount point>; formatted with the tool's
# defaults, as users have them. Fails, leaving the reason in bench_fs_skip, when not root
# or a tool is missing.
bench_fs() { # kind mount-point size-mib
    local kind="$1" point="$2" size="$3"
    bench_fs_skip=""
    if [ "$(id -u)" -ne 0 ]; then
        bench_fs_skip="mounting a $kind file system needs root"
        return 1
    fi
    mkdir -p "$point"
    if [ "$kind" = tmpfs ]; then
        mount -t tmpfs -o "size=${size}m" bench-tmpfs "$point" || {
            bench_fs_skip="a tmpfs cannot be mounted here"
            return 1
        }
        bench_mounts+=("$point")
        return 0
    fi
    if ! command -v "mkfs.$kind" >/dev/null 2>&1; then
        bench_fs_skip="mkfs.$kind is not installed (scripts/setup.sh installs it)"
        return 1
    fi
    if [ ! -e /dev/loop-control ]; then
        bench_fs_skip="there are no loop devices here"
        return 1
    fi
    local image="$point.img"
    truncate -s "${size}M" "$image"
    bench_images+=("$image")
    local force=-F
    [ "$kind" = ext4 ] || force=-f
    if ! "mkfs.$kind" -q "$force" "$image" >/dev/null 2>&1; then
        bench_fs_skip="mkfs.$kind failed on the image"
        return 1
    fi
    mount -o loop "$image" "$point" || {
        bench_fs_skip="the $kind image cannot be mounted (no free loop device?)"
        return 1
    }
    bench_mounts+=("$point")
}

# Undoes every mount and removes every image, newest first.
bench_fs_cleanup() {
    local i
    for ((i = ${#bench_mounts[@]} - 1; i >= 0; i--)); do
        [ -n "${bench_mounts[$i]}" ] || continue
        umount "${bench_mounts[$i]}" 2>/dev/null || umount -l "${bench_mounts[$i]}" || true
    done
    bench_mounts=()
    for i in "${bench_images[@]}"; do rm -f "$i"; done
    bench_images=()
}

# The kind of file system a folder is on, as the kernel names it.
fs_kind() { stat -f -c %T "$1"; }

# --- timing -----------------------------------------------------------------------------

now_ns() { date +%s%N; }

# Seconds one command takes, on stdout; its output and its messages are dropped.
timed() {
    local start end status=0
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || status=$?
    end=$(now_ns)
    [ "$status" -eq 0 ] || say "warning: $1 exited with status $status"
    awk -v ns="$((end - start))" 'BEGIN { printf "%.6f\n", ns / 1e9 }'
}

median() { # values...
    printf '%s\n' "$@" | awk '{ printf "%.9f\n", $1 }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median of a[i] / b[i], the times of one round each.
median_ratio() { # "a times" "b times"
    local a=($1) b=($2) ratios=() i
    for ((i = 0; i < ${#a[@]} && i < ${#b[@]}; i++)); do
        ratios+=("$(awk -v x="${a[$i]}" -v y="${b[$i]}" 'BEGIN { printf "%.6f", x / y }')")
    done
    median "${ratios[@]}"
}

# The names in a rotated order: one place further every round.
rotated() { # round names...
    local round="$1"
    shift
    local names=("$@") n=$# i
    for ((i = 0; i < n; i++)); do
        printf '%s ' "${names[$(((i + round) % n))]}"
    done
}

# Sources of one size, named f000001.d and on.
make_files() { # folder count size
    python3 - "$@" <<'EOF'
import os, sys
folder, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
for i in range(1, count + 1):
    with open(os.path.join(folder, "f%06d.d" % i), "wb") as f:
        f.write(os.urandom(size))
EOF
}
