#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the named UTF-8 locales into a folder (one folder per locale, found through
# LOCPATH), for the tests of locale texts on a machine that has none of them installed.
# Needs localedef and the locale sources (Debian: locales). A locale already there is kept.
#   scripts/make_test_locales.sh <folder> de_DE fr_FR ...
set -euo pipefail
folder="${1:?folder}"
shift
mkdir -p "$folder"
pids=()
for name in "$@"; do
    if [[ ! -e "$folder/$name.UTF-8/LC_CTYPE" ]]; then
        # localedef exits 1 on warnings about the sources that do not stop it.
        localedef -i "$name" -f UTF-8 "$folder/$name.UTF-8" >/dev/null 2>&1 &
        pids+=("$!")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done
for name in "$@"; do
    if [[ ! -e "$folder/$name.UTF-8/LC_CTYPE" ]]; then
        echo "make_test_locales: could not generate $name.UTF-8 into $folder" >&2
    fi
done
