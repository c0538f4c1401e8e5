# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the settings benchmarks: builds bench/<name>.cpp against the settings
# libraries of the build folder $build (with its sanitizers, if it has them) and leaves the
# program's path in $bench.
build_settings_bench() {
    cmake --build "$build" --target brimtag_settings >/dev/null
    flags=""
    if grep -q '^BRIMTAG_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
        flags="-fsanitize=address,undefined"
    fi
    bench="$build/$1"
    # shellcheck disable=SC2086
    g++ -std=c++20 -O2 $flags -I"$root" "$root/bench/$1.cpp" \
        "$build/settings/libbrimtag_settings.a" "$build/state/libbrimtag_state.a" \
        "$build/text/libbrimtag_text.a" "$build/platform/libbrimtag_platform.a" -o "$bench"
}
