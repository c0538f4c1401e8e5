#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing BrimTag need.
# Only what is missing is installed; apt-get runs through sudo when we are not root.
set -euo pipefail

packages=(
    g++
    cmake
    ninja-build
    pkg-config
    qt6-base-dev
    qt6-svg-dev
    libgtest-dev
    fonts-ipafont-gothic
    desktop-file-utils
    clang-14
    libclang-rt-14-dev
    # test.sh: the formatting check, the locale sources for localedef, the mount namespace
    # with a second volume
    clang-format-14
    locales
    mount
    util-linux
    # the checks of the manual page, the software centre's entry and the shell completion;
    # the Debian package (CPack finds the libraries with dpkg-shlibdeps and file) and its
    # check, bench/check_package.sh
    groff-base
    appstream
    bash-completion
    dpkg-dev
    file
    lintian
    # the copy tests on FUSE FAT and exFAT targets (no unnamed files, renames without
    # replacing or hard links)
    fuse3
    fusefat
    dosfstools
    exfat-fuse
    exfatprogs
    # the benchmarks in bench/
    python3
    rsync
    time
)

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
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
