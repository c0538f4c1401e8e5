#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a second volume mounted, for the tests that move between drives.
# As root the command runs in a mount namespace of its own: a small tmpfs covers /media (a
# tmpfs is no drive to the drive list) and <folder> is bind-mounted at
# /media/brimtag-second-volume, a drive beside "/". The mounts are undone when the command
# ends, however it ends, and are never seen outside the namespace. In a chroot, whose "/"
# is no mount point of its own, the namespace cannot make its mounts private; it keeps the
# propagation it inherits, so on a machine that shares its mounts the two also show beneath
# the chroot's /media outside until the command ends. When not root, or where a namespace or
# a mount is refused, the command runs as it is (the drive test then skips and says why).
#   scripts/with_second_volume.sh <folder> <command> [arguments...]
set -euo pipefail
folder="${1:?folder}"
shift
propagation=private
if [[ $(id -u) -ne 0 ]]; then
    exec "$@"
elif ! unshare --mount --propagation private true 2>/dev/null; then
    # "/" is no mount point here (a chroot).
    unshare --mount --propagation unchanged true 2>/dev/null || exec "$@"
    propagation=unchanged
fi
mkdir -p "$folder"
exec unshare --mount --propagation "$propagation" -- bash -c '
    set -uo pipefail
    folder=$1
    shift
    parent=/media
    [[ -d $parent ]] || parent=/mnt
    if mount -t tmpfs -o size=64k,mode=755 brimtag-tests "$parent"; then
        trap "umount -R \"$parent\"" EXIT
        mkdir "$parent/brimtag-second-volume" &&
            mount --bind "$folder" "$parent/brimtag-second-volume" ||
            echo "with_second_volume: cannot bind-mount $folder" >&2
    else
        echo "with_second_volume: cannot mount a tmpfs on $parent" >&2
    fi
    "$@"
' with_second_volume "$folder" "$@"
