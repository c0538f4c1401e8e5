#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Debian package on a fresh Debian 12 (as root): bench/check_package.sh builds and
# checks it, mmdebstrap makes a bookworm system of the required and important packages (what
# every fresh install has) in build-package/fresh-bookworm/ (downloaded once and kept for
# the next try; remove the folder for a new one), and inside it the package is installed
# with apt, its program runs (--version, two batch copies, the window offscreen as
# root until SIGTERM), and apt purge and autoremove must leave the system as it was: no file
# of the package, no settings in /usr/bin, no package more than before.
#   bench/try_package_fresh.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $(id -u) -ne 0 ]]; then
    echo "bench/try_package_fresh.sh makes a system to chroot into: run it as root" >&2
    exit 1
fi
"$here/bench/check_package.sh"
package="$(ls "$here"/build-package/cpack/brimtag_*.deb)"
fresh="$here/build-package/fresh-bookworm"
if [[ ! -x $fresh/usr/bin/apt-get ]]; then
    command -v mmdebstrap > /dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends mmdebstrap
    rm -rf "$fresh"
    # Recommends too, as a Debian installation has them (apt keeps what they name).
    mmdebstrap --variant=important --include=ca-certificates \
        --aptopt='APT::Install-Recommends "true"' bookworm "$fresh"
fi
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
cp "$package" "$fresh/tmp/brimtag.deb"
cat > "$fresh/tmp/try.sh" << 'TRY'
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
status=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; status=1; fi
}
apt-get update -qq
dpkg-query -W -f='${Package}\n' | sort > /tmp/before.txt
echo "== Debian $(cat /etc/debian_version), $(wc -l < /tmp/before.txt) packages"
apt install -y /tmp/brimtag.deb > /tmp/install.log 2>&1 || { cat /tmp/install.log; exit 1; }
grep -E 'newly installed' /tmp/install.log
check "brimtag --version" test "$(brimtag --version | head -n 1)" = "BrimTag $(dpkg-query -W -f='${Version}' brimtag)"
rm -rf /tmp/try && mkdir -p /tmp/try/source /tmp/try/target /tmp/try/run && chmod 0700 /tmp/try/run
echo holiday > /tmp/try/source/report.txt
batch() { (cd /tmp/try && XDG_RUNTIME_DIR=/tmp/try/run brimtag -f3 -af_ -p/tmp/try/target /tmp/try/source/report.txt); }
check "a batch copy" batch
check "a second batch copy" batch
check "the second copy" cmp /tmp/try/source/report.txt /tmp/try/target/report_001.txt
QT_QPA_PLATFORM=offscreen HOME=/root XDG_RUNTIME_DIR=/tmp/try/run timeout -s TERM 3 brimtag
check "the window ran until SIGTERM" test $? -eq 124
check "root's settings are in its home" test -e /root/.config/BrimTag/brimtag.ini
dpkg -L brimtag > /tmp/files.txt
apt purge -y brimtag > /tmp/purge.log 2>&1
check "the package is gone" test -z "$(dpkg-query -W -f='${Status}' brimtag 2> /dev/null)"
left="$(while read -r f; do [[ -e $f && ! -d $f ]] && echo "$f"; done < /tmp/files.txt;
        ls -d /usr/bin/brimtag* /usr/share/doc/brimtag /usr/share/brimtag 2> /dev/null)"
check "nothing of it is left${left:+: $left}" test -z "$left"
apt autoremove --purge -y > /tmp/autoremove.log 2>&1
dpkg-query -W -f='${Package}\n' | sort > /tmp/after.txt
check "apt autoremove leaves the packages of before" cmp -s /tmp/before.txt /tmp/after.txt
exit "$status"
TRY
unshare --mount --propagation private sh -c \
    "mount -t proc proc '$fresh/proc' && chroot '$fresh' bash /tmp/try.sh"
