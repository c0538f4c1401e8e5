#!/bin/sh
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

cmake --build "$build" --target brimtag_settings >/dev/null
flags=""
if grep -q '^BRIMTAG_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined"
fi
bench="$build/save_settings_bench"
# shellcheck disable=SC2086
g++ -std=c++20 -O2 $flags -I"$root" "$root/bench/save_settings_bench.cpp" \
    "$build/settings/libbrimtag_settings.a" "$build/app/state/libbrimtag_state.a" \
    "$build/text/libbrimtag_text.a" "$build/platform/libbrimtag_platform.a" -o "$bench"

folder=$(mktemp -d "$place/save-settings-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
df -T "$folder" | tail -1
"$bench" "$folder" "$rounds"
