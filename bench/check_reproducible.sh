#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of HEAD twice by each recipe (cpack, dpkg-buildpackage), from
# two copies of the committed tree in folders of different names and lengths, at different
# times, and checks that each recipe gives the same .deb bytes both times
# (SOURCE_DATE_EPOCH is the last commit's time; dpkg-buildflags maps the build folder away).
#   bench/check_reproducible.sh            # both recipes
#   bench/check_reproducible.sh cpack      # one of them: cpack or dpkg
# dpkg-buildpackage runs with DEB_BUILD_OPTIONS="nocheck parallel=<cores>" unless
# DEB_BUILD_OPTIONS is set. About ten minutes on 4 cores for both.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/package_recipes.sh
source "$here/bench/package_recipes.sh"
recipes=("$@")
((${#recipes[@]} > 0)) || recipes=(cpack dpkg)
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck parallel=$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for recipe in "${recipes[@]}"; do
    debs=()
    for folder in "$work/first" "$work/second-build-elsewhere"; do
        export_commit "$folder"
        case $recipe in
        cpack) debs+=("$(build_with_cpack "$folder/brimtag" "$folder/brimtag/build-release")") ;;
        dpkg) debs+=("$(build_with_dpkg "$folder/brimtag")") ;;
        *)
            echo "usage: bench/check_reproducible.sh [cpack|dpkg]..." >&2
            exit 2
            ;;
        esac
    done
    if cmp -s "${debs[0]}" "${debs[1]}"; then
        echo "$recipe: the same bytes twice: $(basename "${debs[0]}")" \
            "$(sha256sum < "${debs[0]}" | cut -c1-16)…, $(stat -c %s "${debs[0]}") bytes"
    else
        echo "FAILED: $recipe: two builds of $(git -C "$here" rev-parse --short HEAD) differ:" >&2
        cmp "${debs[0]}" "${debs[1]}" >&2 || true
        if command -v diffoscope > /dev/null; then diffoscope "${debs[@]}" >&2 || true; fi
        status=1
    fi
    rm -rf "$work/first" "$work/second-build-elsewhere"
done
exit "$status"
