#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Load_Settings and Load_Labels on garbage and oversized settings and caption files
# (each should take well under a second in a build without sanitizers).
#   bench/garbage_files.sh <build folder> [folder for the files]
# The build folder must hold brimtag_settings (cmake --build <build> --target
# brimtag_settings); the files go to a fresh folder under the given one (default: the
# build folder).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
place=${2:-$build}

. "$root/bench/settings_bench_build.sh"
build_settings_bench garbage_files_bench

folder=$(mktemp -d "$place/garbage-files-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$bench" "$folder"
