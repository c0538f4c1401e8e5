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
pristine="$work/bookworm"
root="$work/debian-build"
keep=false
[[ ${1:-} == --keep ]] && keep=true
options="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"

if [[ $(id -u) -ne 0 ]]; then
    echo "try_debian_build_fresh: run this as root (it makes and enters a Debian root)" >&2
    exit 2
fi
"$here/scripts/setup.sh" package
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
mkdir -p "$work"
if [[ ! -e $pristine/.complete ]]; then
    rm -rf "$pristine"
    debootstrap --variant=minbase bookworm "$pristine" >"$work/debootstrap.log"
    touch "$pristine/.complete"
fi
rm -rf "$root"
cp -a "$pristine" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" useradd --create-home packager
git clone -q "$here" "$root/home/packager/brimtag"
chroot "$root" chown -R packager:packager /home/packager/brimtag

# in_root USER COMMAND: runs the command in the copy as that user, with a clean environment.
in_root() {
    local user=$1
    shift
    unshare --mount --propagation private -- bash -c '
        root=$1 user=$2
        shift 2
        mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys" &&
            mount --rbind /dev "$root/dev" && mount -t tmpfs -o mode=1777 tmp "$root/tmp" ||
            exit 1
        home=/root
        [[ $user == root ]] || home=/home/$user
        exec chroot --userspec="$(chroot "$root" id -u "$user"):$(chroot "$root" id -g "$user")" \
            "$root" /usr/bin/env -i HOME="$home" LANG=C.UTF-8 \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
            bash -c "$*"
    ' in_root "$root" "$user" "$@"
}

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
