#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the last commit as a packager would on a fresh, minimal
# Debian 12: a `debootstrap --variant=minbase bookworm` root in build-fresh/bookworm (made
# once and kept untouched, shared with bench/try_tests_fresh.sh; every try works in a copy
# of it, build-fresh/debian-build), the commit cloned to /home/packager/brimtag there, then
#   1. as root: apt-get install build-essential, and apt-get build-dep of the clone, which
#      installs what debian/control names and nothing else;
#   2. as the plain user packager (Rules-Requires-Root: no needs neither root nor
#      fakeroot): dpkg-buildpackage -us -uc -b, with the test suite unless
#      DEB_BUILD_OPTIONS says nocheck;
#   3. outside: lintian --pedantic of the package, which must report no error and no
#      warning; the package is left in build-fresh/.
# As root only; it takes 15 to 25 minutes (DEB_BUILD_OPTIONS="nocheck parallel=8": 5).
#   bench/try_debian_build_fresh.sh [--keep]   # --keep: leave the copy for a look afterwards
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$here/build-fresh"
keep=false
[[ ${1:-} == --keep ]] && keep=true
options="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
source "$here/bench/fresh_root.sh"
fresh_root_copy debian-build packager
root="$fresh_root"
git clone -q "$here" "$root/home/packager/brimtag"
chroot "$root" chown -R packager:packager /home/packager/brimtag

status=0
echo "== apt-get install build-essential; apt-get build-dep ./"
in_root root 'export DEBIAN_FRONTEND=noninteractive && apt-get update -qq &&
    apt-get install -y -qq --no-install-recommends build-essential &&
    cd /home/packager/brimtag && apt-get build-dep -y -qq --no-install-recommends ./' \
    >"$work/debian-build-deps.log" 2>&1 || { tail -n 20 "$work/debian-build-deps.log"; exit 1; }
grep -E 'newly installed' "$work/debian-build-deps.log" || true

echo "== dpkg-buildpackage -us -uc -b as packager, DEB_BUILD_OPTIONS=\"$options\""
start=$(date +%s)
in_root packager "cd ~/brimtag && DEB_BUILD_OPTIONS='$options' dpkg-buildpackage -us -uc -b" \
    >"$work/debian-build.log" 2>&1 || status=1
echo "took $(($(date +%s) - start)) s; dpkg-buildpackage's exit status $status"
grep -E '% tests passed|\*\*\*Skipped|^dpkg-deb: building' "$work/debian-build.log" || true
((status == 0)) || tail -n 30 "$work/debian-build.log"

if ((status == 0)); then
    rm -f "$work"/brimtag_*.deb
    cp "$root"/home/packager/brimtag_*.deb "$work/"
    package="$(ls "$work"/brimtag_*.deb)"
    echo "== lintian --pedantic $(basename "$package")"
    lintian --pedantic --fail-on error,warning "$package" 2>&1 |
        grep -v 'running with root privileges' || true
    lintian --pedantic --fail-on error,warning "$package" >/dev/null 2>&1 || status=1
fi
$keep || rm -rf "$root"
exit "$status"
