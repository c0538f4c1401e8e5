#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole-run preview of 10,000 selected files: File -> Preview copy in the window (the
# real window on Qt's offscreen platform, or on $DISPLAY) until its dialog is up, the
# preview's own work alone, and `brimtag --dry-run` of the same files. A thousand of the
# files find their first name taken. Target: the dialog up within 1 s.
#
#   bench/run_preview.sh            # a release build in build-bench-preview/
#   FILES=100000 RUNS=9 bench/run_preview.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
files="${FILES:-10000}"
runs="${RUNS:-5}"
build="$here/build-bench-preview"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DBRIMTAG_BENCH=ON >/dev/null
cmake --build "$build" --target run_preview_bench brimtag >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime" "$work/program" "$work/src" "$work/dst"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
export XDG_STATE_HOME="$work/home/state" XDG_RUNTIME_DIR="$work/runtime" BRIMTAG_LOCK_FOLDER="$work/runtime" LC_ALL=C.UTF-8
(cd "$work/src" && seq -f 'IMG_%05g.jpg' 1 "$files" | xargs touch)
(cd "$work/dst" && seq -f 'IMG_%05g000.jpg' 1 1000 | xargs touch)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
df -T "$work" | tail -1

"$build/bin/run_preview_bench" "$work/program" "$work/src" "$work/dst" "$runs"

# The dry run through the program (no desktop session: it prints to standard output).
times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    (cd "$work/src" && env -u DISPLAY -u WAYLAND_DISPLAY "$build/bin/brimtag" --dry-run -f3 \
        -p"$work/dst" IMG_*.jpg >/dev/null) || true
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "brimtag --dry-run of $files files    rounds $runs  median ${sorted[$((runs / 2))]} ms"
