#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy benchmark: brimtag against cp and rsync, on fixtures of its own, on file systems of
# its own.
#
#   bench/copy.sh                         # 9 rounds of every case on every file system
#   RUNS=11 bench/copy.sh                 # more rounds (at least 9 are always run)
#   CASES="small taken" bench/copy.sh     # some cases only: big small tiny mib taken memory one
#                                         # photos verify
#   KINDS="ext4 xfs" bench/copy.sh        # some file systems only: ext4 root xfs btrfs tmpfs
#   BENCH_DIR=/big/disk/tmp bench/copy.sh # where the images (and the root rows) go
#
# Builds a release brimtag in build-bench/ and runs each case on each file system:
#   ext4   a journaled ext4 image of the bench's own (mkfs.ext4 defaults, as users have
#          it), on a loop device: every case
#   root   a folder of the file system that holds BENCH_DIR, whatever it is: small only
#   xfs, btrfs  images of their own (mkfs defaults): small only
#   tmpfs  a tmpfs of its own: small only
# The images and the tmpfs need root; without it those rows are skipped and say why.
# The sources and every target of a row live on that row's file system. Cases:
#   big    one 1 GiB and one 3 GiB file: brimtag <= 0.95 x (cp, then sync -f);
#          brimtag --no-sync <= 1.02 x cp
#   small  10,000 files of 4 KiB, empty target: ext4 brimtag <= 0.78 x (cp -n, then
#          sync -f), --no-sync <= 0.70 x cp -n; xfs and btrfs <= 1.0 x and <= 1.3 x;
#          tmpfs --no-sync <= 0.60 x; both below rsync
#   tiny   100,000 files of 1 KiB: the targets of small on ext4
#   mib    1,000 files of 1 MiB: brimtag <= 0.8 x (cp -n, then sync -f);
#          brimtag --no-sync <= 0.5 x cp -n
#   taken  the 10,000 files of small, the first 10 names of each taken: brimtag
#          --no-sync <= 1.10 x cp -n of the same files into an empty folder, brimtag
#          <= 1.10 x (cp -n, then sync -f) into an empty folder
#   memory peak memory of the 100,000-file run against a run of 10 files: <= 1.5 x; beside
#          it the floor, a program that only holds the same arguments (true), and how many
#          bytes a file brimtag keeps beyond them (the list of sources is most of it)
#   photos 1,000 JPEGs of 1 MiB, each with a capture date of its own: -t5 (each photo's
#          EXIF read for its name) <= 1.3 x -t3 (one stamp of the start) on the same files
#   verify brimtag --verify (each copy read back from the disk and compared with its
#          source) <= 2.2 x the durable default, on 1,000 files of 1 MiB and one 1 GiB file
#   one    one start, as a script that calls brimtag once per file pays it (40 starts a
#          run, each into a folder of its own): brimtag --version <= 3 x cp --version;
#          one 2-byte file --no-sync <= 3 x cp -n; durable <= 1.5 x (cp -n, then sync -f)
# A contender's time includes its own flushes; "then sync -f" flushes the row's own file
# system only, timed with the cp, so nobody else's data enters either side. Before every
# run the written data is flushed, untimed. The contenders' order turns by one place every
# round; every round is printed, and each row gives the median of the per-round ratios
# (and each side's median time). Every brimtag run is checked against a run that copies one
# file at a time (BRIMTAG_COPY_WORKERS=0): the same names, and every copy byte-identical.
# The load average is printed with every row's file system and at the end, with the core
# count and the most descriptors the engine had in flight (its own count, through
# BRIMTAG_COPY_STATS). Nothing here is part of the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_common.sh
source "$here/bench/bench_common.sh"
build="$here/build-bench"
runs="${RUNS:-9}"
[ "$runs" -ge 9 ] || runs=9
cases=" ${CASES:-big small tiny mib taken memory one photos verify} "
kinds="${KINDS:-ext4 root xfs btrfs tmpfs}"
gib=$((1024 * 1024 * 1024))
mib=$((1024 * 1024))
started_load="$(machine_load)"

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

# The batch reports on standard output without a desktop session; the runs must never
# open a message box, and use a lock folder of their own.
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
# 100,000 paths on one command line need more room for arguments than the usual 2 MiB
# (a quarter of the stack limit); the paths are kept short too.
ulimit -s unlimited 2>/dev/null || ulimit -s 262144 2>/dev/null || true

parent="${BENCH_DIR:-${TMPDIR:-/tmp}}"
work="$(mktemp -d "$parent/brimtag-bench.XXXXXX")"
trap 'cd /; bench_fs_cleanup; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# The runs keep their undo journals in the bench's own folder: pruning them must never
# touch the user's history.
export XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
stats="$work/stats"
peak_descriptors=0
peak_workers=0

report=()
line() { report+=("$(printf "$@")"); }

# --- checks -----------------------------------------------------------------------------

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

# The brimtag runs report the highest count of descriptors in flight and their workers;
# keep the highest of each (a one-file run starts no workers, whatever the default).
note_stats() {
    [ -s "$stats" ] || return 0
    local d w
    d=$(sed -n 's/^descriptors_in_flight_peak=//p' "$stats")
    w=$(sed -n 's/^workers=//p' "$stats")
    [ -n "$d" ] && [ "$d" -gt "$peak_descriptors" ] && peak_descriptors=$d
    [ -n "$w" ] && [ "$w" -gt "$peak_workers" ] && peak_workers=$w
    rm -f "$stats"
}

# --- contenders: each takes the target folder, then the sources -------------------------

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
    BRIMTAG_COPY_WORKERS=0 "$brimtag" --no-sync -f2 "-p$dst" "$@"
}
c_brimtag_t3() {
    local dst="$1"
    shift
    BRIMTAG_COPY_STATS="$stats" "$brimtag" -t3_yymmdd_hhnnss "-p$dst" "$@"
}
c_brimtag_t5() {
    local dst="$1"
    shift
    BRIMTAG_COPY_STATS="$stats" "$brimtag" -t5_yymmdd_hhnnss "-p$dst" "$@"
}
c_brimtag_verify() {
    local dst="$1"
    shift
    BRIMTAG_COPY_STATS="$stats" "$brimtag" --verify -f2 "-p$dst" "$@"
}
c_cp() {
    local dst="$1"
    shift
    cp "$@" "$dst/"
}
c_cp_sync() {
    c_cp "$@"
    sync -f "$1"
}
c_cpn() {
    local dst="$1"
    shift
    cp -n "$@" "$dst/"
}
c_cpn_sync() {
    c_cpn "$@"
    sync -f "$1"
}
c_rsync() {
    local dst="$1"
    shift
    rsync "$@" "$dst/"
}

# --- rounds and rows --------------------------------------------------------------------

# The times of every contender of the last case, one a round, in round order.
declare -A run_times
# Each contender's target folder and whether its copies are checked; a case may set its
# own before run_case (the taken case copies into a folder of taken names).
declare -A target_of
declare -A prepare_of

# Runs every contender of a case $runs times into a fresh target each (or the one its
# prepare_of function readies), prints every round, and checks the brimtag copies against
# the reference folder.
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
    run_times=()
    for ((round = 0; round < runs; round++)); do
        local row="  $kind $label, round $((round + 1)) of $runs:"
        for who in $(rotated "$round" "${contenders[@]}"); do
            local dst="${target_of[$who]:-$fs/dst}"
            if [ -n "${prepare_of[$who]:-}" ]; then
                "${prepare_of[$who]}" "$dst"
            else
                rm -rf "$dst" && mkdir "$dst"
            fi
            sync -f "$fs"
            local t
            t=$(timed "c_$who" "$dst" "${sources[@]}")
            run_times[$who]+=" $t"
            row+=" $who $t"
            if [[ "$who" == brimtag* ]]; then
                note_stats
                if [ -n "$reference" ] && ! problem=$(same_folders "$reference" "$dst"); then
                    line "%s %s: WARNING %s does not match the one-by-one run: %s" "$kind" \
                        "$label" "$who" "$problem"
                fi
            fi
        done
        say "$row"
    done
    rm -rf "$fs/dst"
    target_of=()
    prepare_of=()
}

# The median of the per-round ratios of two contenders of the last case against a target
# factor ("below": under 1; "-": no target).
compare() { # label who against factor
    local label="$1" who="$2" against="$3" factor="$4"
    local a="${run_times[$who]:-}" b="${run_times[$against]:-}"
    if [ -z "$a" ] || [ -z "$b" ]; then
        line "%-6s %-22s %-15s not measured" "$kind" "$label" "$who"
        return
    fi
    local r ma mb verdict target
    r=$(median_ratio "$a" "$b")
    # shellcheck disable=SC2086
    ma=$(median $a)
    # shellcheck disable=SC2086
    mb=$(median $b)
    case "$factor" in
    below)
        target="(target < 1)"
        verdict=$(awk -v r="$r" 'BEGIN { print (r < 1 ? "met" : "MISSED") }')
        ;;
    -)
        target="(no target)"
        verdict=""
        ;;
    *)
        target="(target <= $factor)"
        verdict=$(awk -v r="$r" -v t="$factor" 'BEGIN { print (r <= t ? "met" : "MISSED") }')
        ;;
    esac
    line "%-6s %-22s %-15s %8.3f s   %-10s %8.3f s   ratio %.3f %-16s %s" "$kind" "$label" \
        "$who" "$ma" "$against" "$mb" "$r" "$target" "$verdict"
}

# A reference folder: the sources copied one by one.
reference_of() { # folder sources...
    local folder="$1"
    shift
    rm -rf "$folder"
    mkdir -p "$folder"
    c_reference "$folder" "$@" >/dev/null
}

# --- cases: case_<name> runs on $fs and adds its rows -----------------------------------

# Targets by file system: small's durable and unsynced factors.
small_targets() {
    case "$kind" in
    ext4) echo "0.78 0.70" ;;
    xfs | btrfs) echo "1.0 1.3" ;;
    tmpfs) echo "- 0.60" ;;
    *) echo "- -" ;;
    esac
}

case_big() {
    local sizes=(1024 3072) size avail reserve=$((2 * gib))
    avail=$(df -B1 --output=avail "$fs" | tail -1 | tr -d ' ')
    if [ "$avail" -lt $((reserve + 7 * gib)) ]; then
        local unit=$(((avail - reserve) / (7 * mib)))
        if [ "$unit" -lt 16 ]; then
            line "%-6s big files skipped: only %d MiB free" "$kind" "$((avail / mib))"
            return
        fi
        line "%-6s only %d MiB free: files of %d and %d MiB instead of 1 and 3 GiB" "$kind" \
            "$((avail / mib))" "$unit" "$((3 * unit))"
        sizes=("$unit" "$((3 * unit))")
    fi
    mkdir -p "$fs/big"
    for size in "${sizes[@]}"; do
        local file="$fs/big/data$size.bin"
        head -c "$((size * mib))" /dev/urandom >"$file"
        sync -f "$fs"
        reference_of "$fs/ref" "$file"
        run_case "big $size MiB" "$fs/ref" brimtag brimtag_nosync cp cp_sync -- "$file"
        rm -rf "$fs/ref" "$file"
        compare "one $size MiB file" brimtag cp_sync 0.95
        compare "one $size MiB file" brimtag_nosync cp 1.02
    done
}

many_files() { # folder label count size durable-target unsynced-target
    local folder="$1" label="$2"
    [ -d "$fs/$folder" ] || make_files "$fs/$folder" "$3" "$4"
    cd "$fs/$folder"
    local sources=(f*.d)
    reference_of "$fs/ref" "${sources[@]}"
    run_case "$label" "$fs/ref" brimtag brimtag_nosync cpn cpn_sync rsync -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/ref"
    compare "$label" brimtag cpn_sync "$5"
    compare "$label" brimtag_nosync cpn "$6"
    compare "$label" brimtag rsync below
    compare "$label" brimtag_nosync rsync below
}

case_small() {
    local targets
    read -r -a targets <<<"$(small_targets)"
    many_files small "10,000 x 4 KiB" 10000 4096 "${targets[@]}"
}

case_tiny() { many_files tiny "100,000 x 1 KiB" 100000 1024 0.78 0.70; }

case_mib() {
    make_files "$fs/mib" 1000 "$mib"
    many_files mib "1,000 x 1 MiB" 1000 "$mib" 0.8 0.5
    rm -rf "$fs/mib"
}

# The taken names of the brimtag runs come back before every run: the names 00 to 09 of
# every source, and nothing else.
readies_taken() { # folder
    find "$1" -name '*10.d' -delete
}

case_taken() {
    [ -d "$fs/small" ] || make_files "$fs/small" 10000 4096
    cd "$fs/small"
    local sources=(f*.d)
    # The reference: one by one into a folder of its own with the same names taken.
    rm -rf "$fs/ref"
    make_taken "$fs/ref" "${sources[@]}"
    c_reference "$fs/ref" "${sources[@]}" >/dev/null
    make_taken "$fs/taken" "${sources[@]}"
    local who
    for who in brimtag brimtag_nosync; do
        target_of[$who]="$fs/taken"
        prepare_of[$who]=readies_taken
    done
    run_case "10 names taken" "$fs/ref" cpn cpn_sync brimtag_nosync brimtag -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/ref" "$fs/taken"
    compare "10 names taken" brimtag_nosync cpn 1.10
    compare "10 names taken" brimtag cpn_sync 1.10
}

# One start: each timed run is $one_starts starts in a row, each copy into a folder of its
# own made before the clock starts, so the ratios are those of one start.
one_starts=40
one_folders() { # dst
    rm -rf "$1" && mkdir "$1"
    local k
    for ((k = 0; k < one_starts; k++)); do mkdir "$1/$k"; done
}
c_one_version() {
    local k
    for ((k = 0; k < one_starts; k++)); do "$brimtag" --version; done
}
c_one_cp_version() {
    local k
    for ((k = 0; k < one_starts; k++)); do cp --version; done
}
c_one_nosync() { # dst file
    local k
    for ((k = 0; k < one_starts; k++)); do "$brimtag" --no-sync "-p$1/$k" "$2"; done
}
c_one_cpn() {
    local k
    for ((k = 0; k < one_starts; k++)); do cp -n "$2" "$1/$k/"; done
}
c_one_durable() {
    local k
    for ((k = 0; k < one_starts; k++)); do "$brimtag" "-p$1/$k" "$2"; done
}
c_one_cpn_syncf() {
    local k
    for ((k = 0; k < one_starts; k++)); do cp -n "$2" "$1/$k/" && sync -f "$1/$k"; done
}

case_one() {
    local contenders=(one_version one_cp_version one_nosync one_cpn one_durable one_cpn_syncf) who
    printf 'a\n' >"$fs/one.txt"
    for who in "${contenders[@]}"; do prepare_of[$who]=one_folders; done
    run_case "one file" "" "${contenders[@]}" -- "$fs/one.txt"
    compare "one start x40" one_version one_cp_version 3
    compare "one file x40, no sync" one_nosync one_cpn 3
    compare "one file x40, durable" one_durable one_cpn_syncf 1.5
    rm -f "$fs/one.txt"
}

case_memory() {
    [ -d "$fs/tiny" ] || make_files "$fs/tiny" 100000 1024
    cd "$fs/tiny"
    local sources=(f*.d) m_many=() m_ten=() f_many=() f_ten=() round
    peak_kib() { # command... ; prints the peak resident set in KiB
        /usr/bin/time -f '%M' -o "$fs/rss" "$@" >/dev/null || say "warning: $1 failed"
        cat "$fs/rss"
    }
    for ((round = 0; round < runs; round++)); do
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync -f "$fs"
        m_many+=("$(peak_kib "$brimtag" -f2 "-p$fs/dst" "${sources[@]}")")
        rm -rf "$fs/dst" && mkdir "$fs/dst" && sync -f "$fs"
        m_ten+=("$(peak_kib "$brimtag" -f2 "-p$fs/dst" "${sources[@]:0:10}")")
        # The floor: a program that does nothing but hold the same arguments.
        f_many+=("$(peak_kib true "${sources[@]}")")
        f_ten+=("$(peak_kib true "${sources[@]:0:10}")")
        say "  $kind memory, round $((round + 1)) of $runs: 100,000 files ${m_many[-1]} KiB," \
            "10 files ${m_ten[-1]} KiB; true with the same arguments ${f_many[-1]} and" \
            "${f_ten[-1]} KiB"
    done
    cd "$fs"
    rm -rf "$fs/dst"
    local mm mt r
    mm=$(median "${m_many[@]}")
    mt=$(median "${m_ten[@]}")
    r=$(awk -v a="$mm" -v b="$mt" 'BEGIN { printf "%.3f", a / b }')
    line "%-6s %-22s 100,000 files %8.0f KiB   10 files %8.0f KiB   ratio %s (target <= 1.5) %s" \
        "$kind" "peak memory" "$mm" "$mt" "$r" \
        "$(awk -v r="$r" 'BEGIN { print (r <= 1.5 ? "met" : "MISSED") }')"
    local fm ft
    fm=$(median "${f_many[@]}")
    ft=$(median "${f_ten[@]}")
    line "%-6s %-22s the arguments alone (true): %.0f KiB against %.0f KiB, ratio %s; brimtag's" \
        "$kind" "  floor" "$fm" "$ft" "$(awk -v a="$fm" -v b="$ft" 'BEGIN { printf "%.3f", a / b }')"
    line "%-6s %-22s own growth %s KiB, %s bytes a file beyond the arguments" "$kind" "" \
        "$(awk -v a="$mm" -v b="$mt" 'BEGIN { printf "%.0f", a - b }')" \
        "$(awk -v a="$mm" -v b="$mt" -v c="$fm" -v d="$ft" \
            'BEGIN { printf "%.0f", ((a - b) - (c - d)) * 1024 / 100000 }')"
}
# Photos: the JPEG the metadata library wrote for the fuzz target's seeds, each with a
# capture date of its own (a second apart), filled up to 1 MiB after its end.
make_photos() { # folder count size
    python3 - "$@" "$here/fuzz/corpus/capture_time_fuzz/jpeg" <<'EOF'
import datetime, os, sys
folder, count, size, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
photo = open(seed, "rb").read()
taken = b"2024:05:01 10:20:30"
assert taken in photo
os.makedirs(folder, exist_ok=True)
start = datetime.datetime(2024, 5, 1, 10, 20, 30)
for i in range(1, count + 1):
    moment = (start + datetime.timedelta(seconds=i)).strftime("%Y:%m:%d %H:%M:%S").encode()
    data = photo.replace(taken, moment)
    with open(os.path.join(folder, "IMG_%04d.JPG" % i), "wb") as f:
        f.write(data + os.urandom(size - len(data)))
EOF
}

case_photos() {
    make_photos "$fs/photos" 1000 "$mib"
    cd "$fs/photos"
    local sources=(IMG_*.JPG)
    # The two name the copies differently (capture dates, the start): no reference.
    run_case "1,000 photos" "" brimtag_t3 brimtag_t5 -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/photos"
    compare "1,000 photos of 1 MiB" brimtag_t5 brimtag_t3 1.3
}

case_verify() {
    make_files "$fs/mib" 1000 "$mib"
    cd "$fs/mib"
    local sources=(f*.d)
    reference_of "$fs/ref" "${sources[@]}"
    run_case "verify 1,000 x 1 MiB" "$fs/ref" brimtag brimtag_verify -- "${sources[@]}"
    cd "$fs"
    rm -rf "$fs/ref" "$fs/mib"
    compare "1,000 x 1 MiB" brimtag_verify brimtag 2.2
    local file="$fs/data1024.bin"
    head -c "$gib" /dev/urandom >"$file"
    sync -f "$fs"
    reference_of "$fs/ref" "$file"
    run_case "verify 1 GiB" "$fs/ref" brimtag brimtag_verify -- "$file"
    rm -rf "$fs/ref" "$file"
    compare "one 1 GiB file" brimtag_verify brimtag 2.2
}

# --- file systems -----------------------------------------------------------------------

# The cases each file system runs, of those wanted.
cases_on() { # kind
    local all=(big small tiny mib taken memory one photos verify) name
    [ "$1" = ext4 ] || all=(small)
    for name in "${all[@]}"; do
        if wanted "$name"; then printf '%s ' "$name"; fi
    done
}

# Room for the cases: the sources, a reference and a target of each, and a margin.
image_mib() { # kind
    if [ "$1" = ext4 ] && wanted big; then
        echo $((16 * 1024))
    elif [ "$1" = ext4 ]; then
        echo $((6 * 1024)) # the inodes of 100,000 files, or of 200,000 names taken
    else
        echo 1024
    fi
}

for kind in $kinds; do
    todo="$(cases_on "$kind")"
    [ -n "$todo" ] || continue
    fs="$work/$kind"
    if [ "$kind" = root ]; then
        mkdir -p "$fs"
    elif ! bench_fs "$kind" "$fs" "$(image_mib "$kind")"; then
        line "%-6s skipped: %s" "$kind" "$bench_fs_skip"
        continue
    fi
    line "%-6s %s in %s; %s at the start" "$kind" "$(fs_kind "$fs")" "$fs" "$(machine_load)"
    say "$kind: $todo"
    for name in $todo; do
        "case_$name"
    done
    cd "$work"
    rm -rf "${fs:?}"/*
done

echo
echo "brimtag copy benchmark: medians of per-round ratios over $runs rounds, $(uname -r)"
echo "at the start: $started_load; at the end: $(machine_load)"
printf '%s\n' "${report[@]}"
if [ "$peak_descriptors" -gt 0 ]; then
    echo "highest descriptors in flight: $peak_descriptors; most copy workers: $peak_workers"
else
    echo "highest descriptors in flight: not reported by this build"
fi
