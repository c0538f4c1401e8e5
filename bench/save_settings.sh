#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times a whole Save_Settings (184 values) and Load_Settings against a file on disk.
#   bench/save_settings.sh <build folder> [folder for the settings file] [rounds]
# The build folder must hold brimtag_settings (cmake --build <build> --target
# brimtag_settings); the settings file goes to a fresh folder under the given one
# (default: the build folder, on the same disk as the checkout).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
place=${2:-$build}
rounds=${3:-50}

. "$root/bench/settings_bench_build.sh"
build_settings_bench save_settings_bench

folder=$(mktemp -d "$place/save-settings-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
df -T "$folder" | tail -1
"$bench" "$folder" "$rounds"
