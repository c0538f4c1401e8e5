#!/bin/sh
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

cmake --build "$build" --target brimtag_settings >/dev/null
flags=""
if grep -q '^BRIMTAG_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined"
fi
bench="$build/garbage_files_bench"
# shellcheck disable=SC2086
g++ -std=c++20 -O2 $flags -I"$root" "$root/bench/garbage_files_bench.cpp" \
    "$build/settings/libbrimtag_settings.a" "$build/app/state/libbrimtag_state.a" \
    "$build/text/libbrimtag_text.a" "$build/platform/libbrimtag_platform.a" -o "$bench"

folder=$(mktemp -d "$place/garbage-files-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$bench" "$folder"
