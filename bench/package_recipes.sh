#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two recipes of the Debian package, sourced by bench/check_package.sh and
# bench/check_reproducible.sh:
#   export_commit <folder>          the committed tree of HEAD into <folder>/brimtag
#   build_with_cpack <source> <build>  README's recipe: a Release build with Debian's
#                                   build flags, cpack -G DEB; prints the .deb's path
#   build_with_dpkg <source>        dpkg-buildpackage -us -uc -b in <source>; prints the
#                                   .deb's path (beside <source>, as dpkg puts it)
# Both take SOURCE_DATE_EPOCH from the last commit unless it is set, so that two builds of
# one commit give the same bytes. DEB_BUILD_OPTIONS passes through to dpkg-buildpackage.

recipes_here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$recipes_here" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH

export_commit() {
    rm -rf "$1/brimtag"
    mkdir -p "$1/brimtag"
    git -C "$recipes_here" archive HEAD | tar -x -C "$1/brimtag"
}

build_with_cpack() {
    local source=$1 build=$2
    # dpkg-buildflags maps the folder it runs in to "." in the debugging paths.
    (
        cd "$source"
        export DEB_BUILD_MAINT_OPTIONS=hardening=+all
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF \
            -DCMAKE_INSTALL_PREFIX=/usr \
            -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
            -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
        cmake --build "$build" > "$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
        rm -f "$build"/brimtag_*.deb
        (cd "$build" && cpack -G DEB > /dev/null)
    ) || return 1
    ls "$build"/brimtag_*.deb
}

build_with_dpkg() {
    local source=$1
    rm -f "$source"/../brimtag_*.deb "$source"/../brimtag-dbgsym_*.deb
    (cd "$source" && dpkg-buildpackage -us -uc -b > ../dpkg-buildpackage.log 2>&1) || {
        tail -n 40 "$source/../dpkg-buildpackage.log" >&2
        return 1
    }
    ls "$source"/../brimtag_*.deb
}
