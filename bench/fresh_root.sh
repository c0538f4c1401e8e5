# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that try this repository in a fresh, minimal Debian 12: the
# `debootstrap --variant=minbase bookworm` root in build-fresh/bookworm is made once and
# kept untouched, and every try works in a copy of it.
#   fresh_root_copy <name> <user>   # as root: build-fresh/<name>, a fresh copy with a user
#                                   # of that name; sets fresh_root to its folder
#   in_root <user> <command>        # runs the command in the copy as that user, with a
#                                   # clean environment, /proc, /sys, /dev and a /tmp
#                                   # mounted in a mount namespace of its own

fresh_root_copy() {
    local name=$1 user=$2
    local here work
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    work="$here/build-fresh"
    if [[ $(id -u) -ne 0 ]]; then
        echo "$(basename "$0"): run this as root (it makes and enters a Debian root)" >&2
        exit 2
    fi
    "$here/scripts/setup.sh" package
    command -v debootstrap >/dev/null ||
        apt-get install -y -qq --no-install-recommends debootstrap
    mkdir -p "$work"
    if [[ ! -e $work/bookworm/.complete ]]; then
        rm -rf "$work/bookworm"
        debootstrap --variant=minbase bookworm "$work/bookworm" >"$work/debootstrap.log"
        touch "$work/bookworm/.complete"
    fi
    fresh_root="$work/$name"
    rm -rf "$fresh_root"
    cp -a "$work/bookworm" "$fresh_root"
    cp /etc/resolv.conf "$fresh_root/etc/resolv.conf"
    chroot "$fresh_root" useradd --create-home "$user"
}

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
    ' in_root "$fresh_root" "$user" "$@"
}
