#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy benchmark: brimtag against cp and rsync, on fixtures of its own, on ext4.
#
#   bench/copy.sh                       # 5 rounds of every case
#   RUNS=9 bench/copy.sh                # more rounds (at least 5 are always run)
#   CASES="small tiny" bench/copy.sh    # some cases only: big small tiny mib taken memory
#   BENCH_DIR=/big/disk/tmp bench/copy.sh   # fixtures elsewhere (one file system)
#
# Builds a release brimtag in build-bench/, makes its fixtures in one temporary folder (the
# sources and every target folder live on the same ext4 file system: when BENCH_DIR is on
# another kind and we are root, an ext4 image is made and mounted for the run), runs the
# contenders side by side, alternating which goes first, and prints the median of every
# contender and its ratio against the target:
#   big    one 1 GiB and one 3 GiB file: brimtag <= 1.05 x (cp, then sync);
#          brimtag --no-sync <= 1.02 x cp
#   small  10,000 files of 4 KiB, empty target: brimtag <= 0.6 x (cp -n, then sync);
#          brimtag --no-sync <= 0.5 x cp -n; both below rsync
#   tiny   100,000 files of 1 KiB: the same targets as small
#   mib    1,000 files of 1 MiB: brimtag <= 0.8 x (cp -n, then sync);
#          brimtag --no-sync <= 0.5 x cp -n
#   taken  the 10,000 files of small, the first 10 names of each taken:
#          brimtag --no-sync <= 0.8 x cp -n of the same files into an empty folder
#   memory peak memory of the 100,000-file run against a run of 10 files: <= 1.5 x
# A contender's time includes its own flushes; "then sync" is timed with the cp. Before
# every round the written data is flushed, untimed. Every brimtag run is checked against a
# run that copies one file at a time (BRIMTAG_COPY_WORKERS=0): the same names, and every
# copy byte-identical. The highest number of descriptors the engine had in flight (its own
# count, through BRIMTAG_COPY_STATS) is printed with the core count. Nothing here is part
# of the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
runs="${RUNS:-5}"
[ "$runs" -ge 5 ] || runs=5
cases=" ${CASES:-big small tiny mib taken memory} "
gib=$((1024 * 1024 * 1024))
mib=$((1024 * 1024))

say() { printf '%s\n' "$*" >&2; }
wanted() { [[ "$cases" == *" $1 "* ]]; }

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
need_package cmake cmake
need_package ninja ninja-build
need_package python3 python3
[ -x /usr/bin/time ] || need_package /usr/bin/time time

say "building brimtag (release) in $build ..."
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_SANITIZE=OFF >/dev/null
cmake --build "$build" --target brimtag >/dev/null
brimtag="$build/bin/brimtag"
# A build that predates --no-sync has no unsynced contender: those rows say so.
if "$brimtag" --help | grep -q -- '--no-sync'; then has_no_sync=1; else has_no_sync=0; fi

# The batch reports on standard output without a desktop session; the runs must never
# open a message box, and use a lock folder of their own.
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
# 100,000 paths on one command line need more room for arguments than the usual 2 MiB
# (a quarter of the stack limit); the paths are kept short too.
ulimit -s unlimited 2>/dev/null || ulimit -s 262144 2>/dev/null || true

# --- the file system --------------------------------------------------------------------

parent="${BENCH_DIR:-${TMPDIR:-$here}}"
work="$(mktemp -d "$parent/brimtag-bench.XXXXXX")"
image=""
cleanup() {
    cd /
    if [ -n "$image" ]; then
        umount "$work/fs" 2>/dev/null || true
        rm -f "$image"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Sources, one reference copy and one target of every case, and a margin.
needed=$(((1 + 3 + 3) * gib + 3 * gib + 2 * gib))
fs="$work"
fs_type="$(df -T "$work" | awk 'NR == 2 { print $2 }')"
if [ "$fs_type" != ext4 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        say "$parent is on $fs_type, not ext4, and only root can mount an ext4 image:" \
            "measuring on $fs_type."
    else
        say "$parent is on $fs_type: making an ext4 image for the run ..."
        image="$work.img"
        truncate -s "$needed" "$image"
        mkfs.ext4 -q -F "$image"
        mkdir "$work/fs"
        mount -o loop "$image" "$work/fs"
        fs="$work/fs"
        fs_type=ext4
    fi
fi

avail=$(df -B1 --output=avail "$fs" | tail -1 | tr -d ' ')
reserve=$((3 * gib))
big_sizes_mib=(1024 3072)
if wanted big && [ "$avail" -lt $((reserve + 7 * gib)) ]; then
    unit=$(((avail - reserve) / (7 * mib)))
    if [ "$unit" -lt 16 ]; then
        say "only $((avail / mib)) MiB free: the big files are skipped."
        cases="${cases/ big / }"
    else
        say "only $((avail / mib)) MiB free: files of $unit MiB and $((3 * unit)) MiB" \
            "instead of 1 GiB and 3 GiB."
        big_sizes_mib=("$unit" "$((3 * unit))")
    fi
fi
if [ "$avail" -lt "$reserve" ]; then
    say "only $((avail / mib)) MiB free in $fs: not enough for the small files; stopping."
    exit 1
fi

mkdir -m 700 "$fs/runtime"
export XDG_RUNTIME_DIR="$fs/runtime" BRIMTAG_LOCK_FOLDER="$fs/runtime"
stats="$fs/stats"
peak_descriptors=0
peak_workers="?"

# --- fixtures ---------------------------------------------------------------------------

say "making fixtures in $fs ..."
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
# With a counter of two digits the names 00 to 09 of every source are taken.
make_taken() { # folder sources...
    python3 - "$@" <<'EOF'
import os, sys
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for source in sys.argv[2:]:
    base = os.path.basename(source)[:-2]
    for k in range(10):
        open(os.path.join(folder, "%s%02d.d" % (base, k)), "wb").close()
EOF
}
# Whether two folders hold the same names, each with the same bytes; prints what differs.
same_folders() { # expected actual
    python3 - "$@" <<'EOF'
import filecmp, os, sys
expected, actual = sys.argv[1], sys.argv[2]
a, b = sorted(os.listdir(expected)), sorted(os.listdir(actual))
if a != b:
    missing = sorted(set(a) - set(b))[:3]
    extra = sorted(set(b) - set(a))[:3]
    print("names differ: missing %s, unexpected %s" % (missing, extra))
    sys.exit(1)
for name in a:
    if not filecmp.cmp(os.path.join(expected, name), os.path.join(actual, name), shallow=False):
        print("content differs: " + name)
        sys.exit(1)
EOF
}

wanted big && for size in "${big_sizes_mib[@]}"; do
    mkdir -p "$fs/big"
    head -c "$((size * mib))" /dev/urandom >"$fs/big/data$size.bin"
done
(wanted small || wanted taken) && make_files "$fs/small" 10000 4096
(wanted tiny || wanted memory) && make_files "$fs/tiny" 100000 1024
wanted mib && make_files "$fs/mib" 1000 "$mib"
sync

# --- measuring --------------------------------------------------------------------------

now() { date +%s%N; }

# Seconds of one command on stdout.
timed() {
    local start end status=0
    start=$(now)
    "$@" >/dev/null || status=$?
    end=$(now)
    [ "$status" -eq 0 ] || say "warning: $1 exited with status $status"
    printf '%s\n' "$(((end - start) / 1000))e-6"
}

median() { # values...
    printf '%s\n' "$@" | awk '{ printf "%.9f\n", $1 }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "met" : "MISSED") }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? "met" : "MISSED") }'; }

report=()
line() { report+=("$(printf "$@")"); }

# The brimtag runs report the highest count of descriptors in flight; keep the highest.
note_stats() {
    [ -s "$stats" ] || return 0
    local d w
    d=$(sed -n 's/^descriptors_in_flight_peak=//p' "$stats")
    w=$(sed -n 's/^workers=//p' "$stats")
    [ -n "$d" ] && [ "$d" -gt "$peak_descriptors" ] && peak_descriptors=$d
    [ -n "$w" ] && peak_workers=$w
    rm -f "$stats"
}

# The contenders; each takes the target folder, then the sources.
c_brimtag() {
    local dst="$1"
    shift
    BRIMTAG_COPY_STATS="$stats" "$brimtag" -f2 "-p$dst" "$@"
}
c_brimtag_nosync() {
    local dst="$1"
    shift
    BRIMTAG_COPY_STATS="$stats" "$brimtag" --no-sync -f2 "-p$dst" "$@"
}
c_reference() {
    local dst="$1"
    shift
    if [ "$has_no_sync" -eq 1 ]; then
        BRIMTAG_COPY_WORKERS=0 "$brimtag" --no-sync -f2 "-p$dst" "$@"
    else
        "$brimtag" -f2 "-p$dst" "$@"
    fi
}
c_cp() {
    local dst="$1"
    shift
    cp "$@" "$dst/"
}
c_cp_sync() {
    c_cp "$@"
    sync
}
c_cpn() {
    local dst="$1"
    shift
    cp -n "$@" "$dst/"
}
c_cpn_sync() {
    c_cpn "$@"
    sync
}
c_rsync() {
    local dst="$1"
    shift
    rsync "$@" "$dst/"
}

# The order of the contenders turns by one place every round.
rotated() { # round names...
    local round="$1"
    shift
    local names=("$@") n=$#
    local i
    for ((i = 0; i < n; i++)); do
        printf '%s ' "${names[$(((i + round) % n))]}"
    done
}

declare -A run_times
# Runs every contender of a case $runs times into a fresh target each, checks the brimtag
# copies against the reference, and leaves the medians in medians[contender].
declare -A medians
run_case() { # label reference contenders... -- sources...
    local label="$1" reference="$2"
    shift 2
    local contenders=()
    while [ "$1" != -- ]; do
        contenders+=("$1")
        shift
    done
    shift
    local sources=("$@") round who
    if [ "$has_no_sync" -eq 0 ]; then
        local kept=()
        for who in "${contenders[@]}"; do
            [ "$who" = brimtag_nosync ] || kept+=("$who")
        done
        contenders=("${kept[@]}")
    fi
    for who in "${contenders[@]}"; do run_times[$who]=""; done
    for ((round = 0; round < runs; round++)); do
        say "  $label: round $((round + 1)) of $runs"
        for who in $(rotated "$round" "${contenders[@]}"); do
            rm -rf "$fs/dst"
            mkdir "$fs/dst"
            sync
            run_times[$who]+=" $(timed "c_$who" "$fs/dst" "${sources[@]}")"
            if [[ "$who" == brimtag* ]]; then
                note_stats
                if [ -n "$reference" ]; then
                    if ! problem=$(same_folders "$reference" "$fs/dst"); then
                        line "%s: WARNING %s does not match the one-by-one run: %s" \
                            "$label" "$who" "$problem"
                    fi
                fi
            fi
        done
    done
    rm -rf "$fs/dst"
    for who in "${contenders[@]}"; do
        # shellcheck disable=SC2086
        medians[$who]=$(median ${run_times[$who]})
    done
}

# One contender's median against another's times a target factor.
compare() { # label who against factor
    local label="$1" who="$2" against="$3" factor="$4"
    local a="${medians[$who]:-}" b="${medians[$against]:-}"
    if [ -z "$a" ] || [ -z "$b" ]; then
        line "%-22s %-16s not measured (this build has no --no-sync)" "$label" "$who"
        return
    fi
    local r
    r=$(ratio "$a" "$b")
    if [ "$factor" = below ]; then
        line "%-22s %-16s %8.3f s   %-10s %8.3f s   ratio %s (target < 1)    %s" "$label" \
            "$who" "$a" "$against" "$b" "$r" "$(below "$a" "$b")"
    else
        line "%-22s %-16s %8.3f s   %-10s %8.3f s   ratio %s (target <= %s) %s" "$label" \
            "$who" "$a" "$against" "$b" "$r" "$factor" "$(verdict "$r" "$factor")"
    fi
}

# A reference folder: the sources copied one by one.
reference_of() { # folder sources...
    local folder="$1"
    shift
    rm -rf "$folder"
    mkdir -p "$folder"
    c_reference "$folder" "$@" >/dev/null
}

if wanted big; then
    for size in "${big_sizes_mib[@]}"; do
        file="$fs/big/data$size.bin"
        reference_of "$fs/ref" "$file"
        say "big: $size MiB file"
        run_case "big $size MiB" "$fs/ref" brimtag brimtag_nosync cp cp_sync -- "$file"
        rm -rf "$fs/ref"
        compare "one $size MiB file" brimtag cp_sync 1.05
        compare "one $size MiB file" brimtag_nosync cp 1.02
    done
fi

small_cases=()
wanted small && small_cases+=("small:10,000 x 4 KiB")
wanted tiny && small_cases+=("tiny:100,000 x 1 KiB")
for entry in "${small_cases[@]}"; do
    folder="${entry%%:*}"
    label="${entry#*:}"
    cd "$fs/$folder"
    sources=(f*.d)
    reference_of "$fs/ref" "${sources[@]}"
    say "$label"
    run_case "$label" "$fs/ref" brimtag brimtag_nosync cpn cpn_sync rsync -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/ref"
    compare "$label" brimtag cpn_sync 0.6
    compare "$label" brimtag_nosync cpn 0.5
    compare "$label" brimtag rsync below
    compare "$label" brimtag_nosync rsync below
done

if wanted mib; then
    cd "$fs/mib"
    sources=(f*.d)
    reference_of "$fs/ref" "${sources[@]}"
    say "1,000 x 1 MiB"
    run_case "1,000 x 1 MiB" "$fs/ref" brimtag brimtag_nosync cpn cpn_sync -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/ref"
    compare "1,000 x 1 MiB" brimtag cpn_sync 0.8
    compare "1,000 x 1 MiB" brimtag_nosync cpn 0.5
fi

if wanted taken; then
    say "10,000 x 4 KiB, first 10 names taken"
    cd "$fs/small"
    sources=(f*.d)
    # The reference: one by one into a folder of its own with the same names taken.
    rm -rf "$fs/ref"
    make_taken "$fs/ref" "${sources[@]}"
    c_reference "$fs/ref" "${sources[@]}" >/dev/null
    make_taken "$fs/taken" "${sources[@]}"
    t_taken=()
    t_taken_sync=()
    t_empty=()
    taken_contenders=(cpn)
    [ "$has_no_sync" -eq 1 ] && taken_contenders+=(brimtag_nosync)
    taken_contenders+=(brimtag)
    for ((round = 0; round < runs; round++)); do
        say "  taken: round $((round + 1)) of $runs"
        for who in $(rotated "$round" "${taken_contenders[@]}"); do
            if [ "$who" = cpn ]; then
                rm -rf "$fs/dst"
                mkdir "$fs/dst"
                sync
                t_empty+=("$(timed c_cpn "$fs/dst" "${sources[@]}")")
                continue
            fi
            find "$fs/taken" -name '*10.d' -delete
            sync
            if [ "$who" = brimtag ]; then
                t_taken_sync+=("$(timed c_brimtag "$fs/taken" "${sources[@]}")")
            else
                t_taken+=("$(timed c_brimtag_nosync "$fs/taken" "${sources[@]}")")
            fi
            note_stats
            if ! problem=$(same_folders "$fs/ref" "$fs/taken"); then
                line "taken: WARNING %s does not match the one-by-one run: %s" "$who" "$problem"
            fi
        done
    done
    cd "$fs"
    rm -rf "$fs/ref" "$fs/dst" "$fs/taken"
    medians[cpn]=$(median "${t_empty[@]}")
    medians[brimtag]=$(median "${t_taken_sync[@]}")
    [ "$has_no_sync" -eq 1 ] && medians[brimtag_nosync]=$(median "${t_taken[@]}")
    [ "$has_no_sync" -eq 1 ] || unset 'medians[brimtag_nosync]'
    compare "10 names taken" brimtag_nosync cpn 0.8
    compare "10 names taken" brimtag cpn 0.8
fi

if wanted memory; then
    say "peak memory, 100,000 files against 10"
    cd "$fs/tiny"
    sources=(f*.d)
    m_many=()
    m_ten=()
    peak_kib() { # command... ; prints the peak resident set in KiB
        /usr/bin/time -f '%M' -o "$fs/rss" "$@" >/dev/null || say "warning: $1 failed"
        cat "$fs/rss"
    }
    for ((round = 0; round < runs; round++)); do
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync
        m_many+=("$(peak_kib "$brimtag" -f2 "-p$fs/dst" "${sources[@]}")")
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync
        m_ten+=("$(peak_kib "$brimtag" -f2 "-p$fs/dst" "${sources[@]:0:10}")")
    done
    cd "$fs"
    rm -rf "$fs/dst"
    mm=$(median "${m_many[@]}")
    mt=$(median "${m_ten[@]}")
    r=$(ratio "$mm" "$mt")
    line "%-22s 100,000 files %8.0f KiB   10 files %8.0f KiB   ratio %s (target <= 1.5) %s" \
        "peak memory" "$mm" "$mt" "$r" "$(verdict "$r" 1.5)"
fi

echo
echo "brimtag copy benchmark: medians of $runs rounds, $(nproc) cores, $(uname -r), $fs_type"
printf '%s\n' "${report[@]}"
if [ "$peak_descriptors" -gt 0 ]; then
    echo "highest descriptors in flight: $peak_descriptors ($peak_workers workers)"
else
    echo "highest descriptors in flight: not reported by this build"
fi
