#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it: a release build with Debian's hardening flags in
# build-package/, cpack -G DEB, the package's fields and files (the same files as
# cmake --install), and lintian, which must report no error and no warning.
#   bench/check_package.sh                # build and check
#   bench/check_package.sh --try-install  # also, as root: apt install the package, run
#                                         # brimtag --version and a batch copy, apt purge it,
#                                         # check nothing of it is left, and purge what the
#                                         # install pulled in
# It takes about a minute on 8 cores, so it is not part of test.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
try_install=false
[[ ${1:-} == --try-install ]] && try_install=true

"$here/scripts/setup.sh" package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$build"
rm -f "$build"/brimtag_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
package="$(ls "$build"/brimtag_*.deb)"
echo "== $package"
dpkg-deb --info "$package"
dpkg-deb --contents "$package"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# The package holds exactly what cmake --install puts in place.
DESTDIR="$work/install" cmake --install "$build" --prefix /usr > /dev/null
(cd "$work/install" && find . -mindepth 1 -not -type d | sort) > "$work/installed.txt"
dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sort > "$work/packaged.txt"
if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
    echo "FAILED: the package's files differ from those of cmake --install" >&2
    status=1
fi

echo "== lintian"
lintian --info --fail-on error,warning "$package" > "$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
if ((status != 0)); then
    echo "FAILED: see above" >&2
    exit "$status"
fi
echo "lintian: no error, no warning"

if ! $try_install; then
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "--try-install installs the package system-wide: run it as root" >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' brimtag 2> /dev/null | grep -q installed; then
    echo "brimtag is installed already; --try-install leaves it alone" >&2
    exit 1
fi
echo "== apt install $package"
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-before.txt"
apt_quietly() { # apt_quietly <apt-get arguments...>: its output only when it fails
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" \
        > "$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; return 1; }
}
apt_quietly install "$package"
dpkg -L brimtag > "$work/files.txt"
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-with.txt"
pulled="$(comm -13 "$work/packages-before.txt" "$work/packages-with.txt" | grep -vx brimtag || true)"

check() { # check <what> <command...>: runs it, says how it went, remembers a failure
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; status=1; fi
}
mkdir -p "$work/source" "$work/target" "$work/runtime"
chmod 0700 "$work/runtime"
printf 'holiday\n' > "$work/source/report.txt"
batch() {
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
        BRIMTAG_LOCK_FOLDER="$work/runtime" \
        brimtag -f3 -af_ "-p$work/target" "$work/source/report.txt")
}
check "brimtag is /usr/bin/brimtag" test "$(command -v brimtag)" = /usr/bin/brimtag
check "brimtag --version" test "$(brimtag --version | head -n 1)" = "BrimTag $(dpkg-query -W -f='${Version}' brimtag)"
check "a batch copy" batch
check "a second batch copy" batch
check "the copies" cmp "$work/source/report.txt" "$work/target/report_001.txt"
check "man finds the manual page" test "$(man -w brimtag)" = /usr/share/man/man1/brimtag.1.gz
check "bash loads the completion" bash -c 'source /usr/share/bash-completion/bash_completion &&
    __load_completion brimtag && complete -p brimtag > /dev/null'

echo "== apt purge brimtag"
apt_quietly purge brimtag
check "the package is gone" test -z "$(dpkg-query -W -f='${Status}' brimtag 2> /dev/null)"
left=()
while read -r path; do
    [[ -e $path && ! -d $path ]] && left+=("$path")
done < "$work/files.txt"
for folder in /usr/share/doc/brimtag /usr/share/brimtag; do
    [[ -e $folder ]] && left+=("$folder")
done
check "nothing of the package is left" test "${#left[@]}" -eq 0
((${#left[@]} == 0)) || printf '  left: %s\n' "${left[@]}"
if [[ -n $pulled ]]; then
    echo "== apt purge what the install pulled in:" $pulled
    # shellcheck disable=SC2086
    apt_quietly purge $pulled
fi
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-after.txt"
check "the installed packages are those before" cmp -s "$work/packages-before.txt" \
    "$work/packages-after.txt"
exit "$status"
