#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that BrimTag needs, for one purpose and those below it:
#   scripts/setup.sh run       building and running the program (./run.sh)
#   scripts/setup.sh test      and running every test (./test.sh)
#   scripts/setup.sh package   and building and checking the Debian package and the
#                              benchmarks of bench/
# Only what is missing is installed. Root runs apt-get itself; another user runs it through
# sudo where sudo is installed, and otherwise is told in one line what to install and how.
set -euo pipefail

purpose="${1:-run}"

# Building and running: the compiler and the build tools, libexiv2 for the photos' capture
# times (the tests write their photos with it too), libacl and libattr for the ACL and the
# user.* attributes a copy keeps, Qt, the Japanese Gothic face of the captions, and
# xdg-open for the help document.
run_packages=(
    g++
    cmake
    ninja-build
    pkg-config
    libexiv2-dev
    libacl1-dev
    libattr1-dev
    qt6-base-dev
    qt6-svg-dev
    fonts-ipafont-gothic
    xdg-utils
)

# The tests: GoogleTest; the formatting check; clang and its sanitizer runtime for the fuzz
# targets; the locale sources for localedef; the mount namespace with a second volume; the
# checks of the menu entry, the manual page, the software centre's entry and the shell
# completion; the copy tests on FUSE FAT and exFAT targets (no unnamed files, renames
# without replacing or hard links); getfacl and setfacl for the tests of the ACL a copy
# keeps; the way a copy takes on xfs and btrfs (loop images, which the benchmarks of
# bench/ use too); a clock that stands still for the durable batch test.
test_packages=(
    libgtest-dev
    clang-format-14
    clang-14
    libclang-rt-14-dev
    locales
    mount
    util-linux
    e2fsprogs
    xfsprogs
    btrfs-progs
    desktop-file-utils
    groff-base
    appstream
    bash-completion
    zsh
    fish
    fuse3
    fusefat
    dosfstools
    exfat-fuse
    exfatprogs
    acl
    libfaketime
)

# The Debian package, by CPack (it finds the libraries with dpkg-shlibdeps and file) and
# by dpkg-buildpackage (debhelper), and its check, bench/check_package.sh (lintian,
# hardening-check of devscripts); the benchmarks in bench/.
package_packages=(
    dpkg-dev
    debhelper
    devscripts
    file
    lintian
    python3
    rsync
    time
)

packages=("${run_packages[@]}")
case "$purpose" in
run) ;;
test) packages+=("${test_packages[@]}") ;;
package) packages+=("${test_packages[@]}" "${package_packages[@]}") ;;
*)
    echo "usage: scripts/setup.sh [run|test|package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "setup: these Debian packages are missing; install them as root, then run this" \
            "again: su -c 'apt-get install ${missing[*]}'" >&2
        exit 1
    fi
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
