#!/usr/bin/env bash
# Copy benchmark: brimtag against cp and rsync, on fixtures of its own.
#
#   bench/copy.sh            # 5 rounds of every measurement
#   RUNS=9 bench/copy.sh     # more rounds
#   BENCH_DIR=/big/disk/tmp bench/copy.sh   # fixtures elsewhere (one file system)
#
# Builds a release brimtag in build-bench/, makes its fixtures in one temporary folder (the
# sources and every target folder live on the same file system), runs the contenders side
# by side, alternating which goes first, and prints the medians and the ratios against the
# targets:
#   (a) one 1 GiB and one 3 GiB file:       brimtag -p<dst> <file>   <= 1.02 x cp <file> <dst>/
#   (b) 10,000 files of 4 KiB, empty target: brimtag                  <= 1.15 x cp -n, < rsync
#   (c) the same files, the first 10 names of each taken:             <= 1.6 x (b)
#   (d) peak memory of (b) against a run of 10 files:                 <= 1.5 x
# Nothing here is part of the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
runs="${RUNS:-5}"
small_count=10000
gib=$((1024 * 1024 * 1024))
mib=$((1024 * 1024))

say() { printf '%s\n' "$*" >&2; }

# --- tools ------------------------------------------------------------------------------

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

need_package() { # command package
    if ! command -v "$1" >/dev/null 2>&1; then
        say "installing $2 ..."
        as_root apt-get -o DPkg::Lock::Timeout=600 install -y "$2" >/dev/null
    fi
}

need_package rsync rsync
need_package python3 python3
need_package cmake cmake
need_package ninja ninja-build
[ -x /usr/bin/time ] || need_package /usr/bin/time time

say "building brimtag (release) in $build ..."
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_SANITIZE=OFF >/dev/null
cmake --build "$build" --target brimtag >/dev/null
brimtag="$build/bin/brimtag"

# The batch reports on standard output without a desktop session; the runs must never
# open a message box, and use a lock folder of their own.
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8

# --- fixtures ---------------------------------------------------------------------------

parent="${BENCH_DIR:-${TMPDIR:-$here}}"
work="$(mktemp -d "$parent/brimtag-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

avail=$(df -B1 --output=avail "$work" | tail -1 | tr -d ' ')
# The small files (sources, one target, the folder of taken names) and a margin.
reserve=$((1024 * mib))
if [ "$avail" -lt "$reserve" ]; then
    say "only $((avail / mib)) MiB free in $parent: not enough for the small files; stopping."
    exit 1
fi
# Sources of 1 and 3 GiB and one copy of the larger at a time: 7 units of 1 GiB.
if [ "$avail" -ge $((reserve + 7 * gib)) ]; then
    big_sizes_mib=(1024 3072)
else
    unit=$(((avail - reserve) / (7 * mib)))
    if [ "$unit" -lt 16 ]; then
        say "only $((avail / mib)) MiB free in $parent: measurement (a) is skipped."
        big_sizes_mib=()
    else
        say "only $((avail / mib)) MiB free in $parent: (a) uses files of $unit MiB and" \
            "$((3 * unit)) MiB instead of 1 GiB and 3 GiB."
        big_sizes_mib=("$unit" "$((3 * unit))")
    fi
fi

say "making fixtures in $work ..."
mkdir -p "$work/big" "$work/small" "$work/taken"
for size in "${big_sizes_mib[@]}"; do
    head -c "$((size * mib))" /dev/urandom >"$work/big/data$size.bin"
done
python3 - "$work/small" "$work/taken" "$small_count" <<'EOF'
import os, sys
small, taken, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
block = os.urandom(4096)
for i in range(1, count + 1):
    name = "file%05d" % i
    with open(os.path.join(small, name + ".dat"), "wb") as f:
        f.write(block)
    # With a counter of two digits the names 00 to 09 of every file are taken.
    for k in range(10):
        open(os.path.join(taken, "%s%02d.dat" % (name, k)), "wb").close()
EOF
small_files=("$work"/small/*.dat)
ten_files=("${small_files[@]:0:10}")
sync

# --- measuring --------------------------------------------------------------------------

now() { date +%s%N; }

# seconds of one command, written to stdout; the target folder is prepared before and
# the written data flushed after, neither of them timed.
timed() {
    local start end
    start=$(now)
    "$@" >/dev/null || say "warning: $(basename "$1") exited with status $?"
    end=$(now)
    printf '%s\n' "$(( (end - start) / 1000 ))e-6"
}

median() { # values...
    printf '%s\n' "$@" | awk '{ printf "%.9f\n", $1 }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "met" : "MISSED") }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? "met" : "MISSED") }'; }

fresh() { rm -rf "$work/dst"; mkdir "$work/dst"; sync; }

report=()
line() { report+=("$(printf "$@")"); }

# (a) big files
for size in "${big_sizes_mib[@]}"; do
    file="$work/big/data$size.bin"
    say "(a) $size MiB file, $runs rounds ..."
    t_brimtag=()
    t_cp=()
    for ((round = 0; round < runs; round++)); do
        for who in $([ $((round % 2)) -eq 0 ] && echo "b c" || echo "c b"); do
            fresh
            if [ "$who" = b ]; then
                t_brimtag+=("$(timed "$brimtag" "-p$work/dst" "$file")")
            else
                t_cp+=("$(timed cp "$file" "$work/dst/")")
            fi
            sync
        done
    done
    mb=$(median "${t_brimtag[@]}")
    mc=$(median "${t_cp[@]}")
    r=$(ratio "$mb" "$mc")
    line "(a) %5d MiB   brimtag %8.3f s   cp %8.3f s   ratio %s (target <= 1.02) %s" \
        "$size" "$mb" "$mc" "$r" "$(verdict "$r" 1.02)"
done

# (b) 10,000 small files into an empty folder
say "(b) $small_count files of 4 KiB, $runs rounds ..."
t_brimtag=()
t_cp=()
t_rsync=()
orders=("b c r" "c r b" "r b c")
for ((round = 0; round < runs; round++)); do
    for who in ${orders[$((round % 3))]}; do
        fresh
        case "$who" in
        b) t_brimtag+=("$(timed "$brimtag" -f2 "-p$work/dst" "${small_files[@]}")") ;;
        c) t_cp+=("$(timed cp -n "${small_files[@]}" "$work/dst/")") ;;
        r) t_rsync+=("$(timed rsync "${small_files[@]}" "$work/dst/")") ;;
        esac
        sync
    done
done
mb=$(median "${t_brimtag[@]}")
mc=$(median "${t_cp[@]}")
mr=$(median "${t_rsync[@]}")
r=$(ratio "$mb" "$mc")
line "(b) empty target   brimtag %8.3f s   cp -n %8.3f s   ratio %s (target <= 1.15) %s" \
    "$mb" "$mc" "$r" "$(verdict "$r" 1.15)"
line "(b) empty target   brimtag %8.3f s   rsync %8.3f s   ratio %s (target < 1) %s" \
    "$mb" "$mr" "$(ratio "$mb" "$mr")" "$(below "$mb" "$mr")"
b_empty="$mb"

# (c) every file first finds its first 10 names taken, against (b) into the empty folder
say "(c) $small_count files, 10 names of each taken, $runs rounds ..."
t_taken=()
t_empty=()
for ((round = 0; round < runs; round++)); do
    for who in $([ $((round % 2)) -eq 0 ] && echo "t e" || echo "e t"); do
        if [ "$who" = t ]; then
            find "$work/taken" -name '*10.dat' -delete
            sync
            t_taken+=("$(timed "$brimtag" -f2 "-p$work/taken" "${small_files[@]}")")
        else
            fresh
            t_empty+=("$(timed "$brimtag" -f2 "-p$work/dst" "${small_files[@]}")")
        fi
        sync
    done
done
mt=$(median "${t_taken[@]}")
me=$(median "${t_empty[@]}")
r=$(ratio "$mt" "$me")
line "(c) 10 names taken brimtag %8.3f s   empty target %8.3f s   ratio %s (target <= 1.6) %s" \
    "$mt" "$me" "$r" "$(verdict "$r" 1.6)"
# A sanity check that the runs of (c) did what they claim: every copy got the 11th name.
copies=$(find "$work/taken" -name '*10.dat' | wc -l)
[ "$copies" -eq "$small_count" ] || line "(c) WARNING: %s copies under the 11th name, not %s" \
    "$copies" "$small_count"

# (d) peak memory, 10,000 files against 10
say "(d) peak memory, $runs rounds ..."
m_many=()
m_ten=()
peak_kib() { # command... ; prints the peak resident set in KiB
    /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null || say "warning: $1 failed"
    cat "$work/rss"
}
for ((round = 0; round < runs; round++)); do
    fresh
    m_many+=("$(peak_kib "$brimtag" -f2 "-p$work/dst" "${small_files[@]}")")
    fresh
    m_ten+=("$(peak_kib "$brimtag" -f2 "-p$work/dst" "${ten_files[@]}")")
done
mm=$(median "${m_many[@]}")
mt=$(median "${m_ten[@]}")
r=$(ratio "$mm" "$mt")
line "(d) peak memory    10,000 files %8.0f KiB   10 files %8.0f KiB   ratio %s (target <= 1.5) %s" \
    "$mm" "$mt" "$r" "$(verdict "$r" 1.5)"

echo
echo "brimtag copy benchmark, medians of $runs rounds ($(uname -r), $(df -T "$work" | awk 'NR == 2 { print $2 }'))"
printf '%s\n' "${report[@]}"
