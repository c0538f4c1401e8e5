#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package by both recipes from the committed tree of HEAD, in
# build-package/: the README's (a Release build with Debian's build flags, cpack -G DEB, in
# build-package/cpack/) and Debian's (dpkg-buildpackage -us -uc -b with debian/, in
# build-package/dpkg/), and checks them: the same files, exactly those of cmake --install;
# the same fields (Depends: the same packages; the versions are what each dpkg-shlibdeps
# run finds); the hardening of the program (hardening-check: PIE, stack protector,
# fortified functions, read-only relocations, immediate binding); lintian --pedantic, which
# must report no error and no warning; appstreamcli validate --pedantic of the software
# centre's entry.
#   bench/check_package.sh                # build and check
#   bench/check_package.sh --try-install  # also, as root: apt install the package, run
#                                         # brimtag --version and a batch copy, apt purge it,
#                                         # check nothing of it is left, and purge what the
#                                         # install pulled in
# dpkg-buildpackage runs with DEB_BUILD_OPTIONS="nocheck parallel=<cores>" unless
# DEB_BUILD_OPTIONS is set: DEB_BUILD_OPTIONS=parallel=8 runs the test suite in the build
# too (dh_auto_test). It takes about five minutes on 4 cores (fifteen with the suite), so it
# is not part of test.sh; bench/check_reproducible.sh builds each recipe twice.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
try_install=false
[[ ${1:-} == --try-install ]] && try_install=true

"$here/scripts/setup.sh" package
# shellcheck source=bench/package_recipes.sh
source "$here/bench/package_recipes.sh"
if [[ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]]; then
    echo "note: the packages are built from HEAD; the changes not committed are left out" >&2
fi
mkdir -p "$build"
echo "== cpack -G DEB"
export_commit "$build/cpack-source"
package="$(build_with_cpack "$build/cpack-source/brimtag" "$build/cpack")"
echo "== dpkg-buildpackage -us -uc -b"
export_commit "$build/dpkg"
dpkg_package="$(DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck parallel=$(nproc)}" \
    build_with_dpkg "$build/dpkg/brimtag")"
for deb in "$package" "$dpkg_package"; do
    echo "== $deb"
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
failed() { # failed <what>: says so and remembers it
    echo "FAILED: $*" >&2
    status=1
}

# Both packages hold exactly what cmake --install puts in place.
DESTDIR="$work/install" cmake --install "$build/cpack" --prefix /usr > /dev/null
(cd "$work/install" && find . -mindepth 1 -not -type d | sort) > "$work/installed.txt"
files_of() { dpkg-deb --contents "$1" | awk '$1 !~ /^d/ { print $6 }' | sort; }
files_of "$package" > "$work/cpack-files.txt"
files_of "$dpkg_package" > "$work/dpkg-files.txt"
diff -u "$work/installed.txt" "$work/cpack-files.txt" ||
    failed "the files of cpack's package differ from those of cmake --install"
diff -u "$work/cpack-files.txt" "$work/dpkg-files.txt" ||
    failed "the files of the two packages differ"

# The same fields; of Depends, the same packages in any order.
fields_of() {
    dpkg-deb --field "$1" Package Version Architecture Maintainer Section Priority Homepage \
        Recommends Description
    dpkg-deb --field "$1" Depends | sed 's/ *([^)]*)//g; s/, /\n/g' | sort | sed 's/^/Depends: /'
}
fields_of "$package" > "$work/cpack-fields.txt"
fields_of "$dpkg_package" > "$work/dpkg-fields.txt"
diff -u "$work/cpack-fields.txt" "$work/dpkg-fields.txt" ||
    failed "the fields of the two packages differ"
grep -qx 'Recommends: qt6-wayland' "$work/cpack-fields.txt" || failed "Recommends: qt6-wayland"
[[ $(grep '^Homepage: ' "$work/cpack-fields.txt") == "Homepage: $(sed -n \
    's/^CMAKE_PROJECT_HOMEPAGE_URL:STATIC=//p' "$build/cpack/CMakeCache.txt")" ]] ||
    failed "the Homepage field is not the project's HOMEPAGE_URL"

echo "== hardening-check"
for deb in "$package" "$dpkg_package"; do
    rm -rf "$work/unpacked"
    dpkg-deb --extract "$deb" "$work/unpacked"
    # Control flow protection (-fcf-protection) is not among Debian 12's hardening flags.
    # The program and the libraries it loads.
    echo "$(basename "$(dirname "$deb")")/$(basename "$deb"):"
    while read -r elf; do
        checks=(--nocfprotection)
        # The photo library's fortifiable calls (memcpy, memmove, memset, pread) all take
        # sizes known only at run time, so the compiler leaves each of them unchecked, as
        # it must; hardening-check takes a library with no checked call for one built
        # without _FORTIFY_SOURCE.
        if [[ $(basename "$elf") == brimtag-photo.so ]]; then checks+=(--nofortify); fi
        hardening-check "${checks[@]}" "$elf" | sed "s|$work/unpacked||" ||
            failed "hardening-check of ${elf#"$work/unpacked"} in $(basename "$deb")"
        echo "  fortified calls: $(nm -D "$elf" | grep -c '_chk@')"
    done < <(find "$work/unpacked/usr/bin" "$work/unpacked/usr/lib" -type f 2> /dev/null | sort)
done

echo "== appstreamcli validate --no-net --pedantic"
appstreamcli validate --no-net --pedantic \
    "$work/unpacked/usr/share/metainfo/org.brimtag.BrimTag.metainfo.xml" ||
    failed "appstreamcli validate"

echo "== lintian --pedantic"
for deb in "$package" "$dpkg_package"; do
    lintian --pedantic --info --fail-on error,warning "$deb" > "$work/lintian.txt" 2>&1 ||
        failed "lintian of $(basename "$deb")"
    echo "$(basename "$(dirname "$deb")")/$(basename "$deb"):"
    grep -v 'running with root privileges' "$work/lintian.txt" || true
done
if ((status != 0)); then
    echo "FAILED: see above" >&2
    exit "$status"
fi
echo "both packages: the same files and fields, hardened; lintian: no error, no warning"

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
        BRIMTAG_LOCK_FOLDER="$work/runtime" XDG_STATE_HOME="$work/state" \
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
