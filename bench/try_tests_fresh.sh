#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's two commands as a newcomer on a fresh, minimal Debian 12 would: a
# `debootstrap --variant=minbase bookworm` root in build-fresh/ (made once and kept
# untouched; every try works in a copy of it), this repository's last commit cloned to
# /root/brimtag in the copy, then
#   1. ./run.sh --version as a plain user, who has no sudo there: it must fail with the
#      one line that says which packages to install and how;
#   2. ./run.sh --version as root: it installs what building and running need and prints
#      the version;
#   3. ./test.sh as root: every test must pass and none may be skipped.
# The copy is entered in a mount namespace of its own with /proc, /sys, /dev and a /tmp
# mounted, as a chroot is used by hand. As root only; it takes 15 to 25 minutes.
#   bench/try_tests_fresh.sh [--keep]     # --keep: leave the copy for a look afterwards
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$here/build-fresh"
keep=false
[[ ${1:-} == --keep ]] && keep=true
source "$here/bench/fresh_root.sh"
fresh_root_copy try newcomer
root="$fresh_root"
git clone -q "$here" "$root/root/brimtag"

status=0
echo "== ./run.sh --version as a plain user without sudo"
chroot "$root" bash -c 'cp -a /root/brimtag /home/newcomer/brimtag &&
    chown -R newcomer:newcomer /home/newcomer/brimtag'
if in_root newcomer 'cd ~/brimtag && ./run.sh --version' >"$work/plain-user.log" 2>&1; then
    echo "FAILED: it succeeded without the packages"
    status=1
fi
cat "$work/plain-user.log"
if ! grep -q "su -c 'apt-get install" "$work/plain-user.log" ||
    [[ $(wc -l <"$work/plain-user.log") -ne 1 ]]; then
    echo "FAILED: not the one line that says what to install"
    status=1
fi

echo "== ./run.sh --version as root"
in_root root 'cd /root/brimtag && ./run.sh --version' >"$work/run.log" 2>&1 || status=1
tail -n 5 "$work/run.log"

echo "== ./test.sh as root"
start=$(date +%s)
in_root root 'cd /root/brimtag && ./test.sh' >"$work/test.log" 2>&1 || status=1
echo "took $(($(date +%s) - start)) s"
tail -n 8 "$work/test.log"
if grep -qE '\*\*\*Skipped|Not Run' "$work/test.log"; then
    echo "FAILED: tests skipped:"
    grep -E '\*\*\*Skipped|Not Run' "$work/test.log" | head -n 20
    status=1
fi

$keep || rm -rf "$root"
exit "$status"
