#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the software centre's screenshots (desktop/screenshots/) of a release build's window
# on a virtual X display with a small window manager, in a mount namespace whose /home holds
# a made-up user's folders:
#   packaging/take_screenshots.sh [build folder]     (default: build-release; needs root)
# Look at the pictures before committing them; the clicks below are window coordinates of
# the window at 980x640 and need adjusting when the layout changes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-release}"
out="$here/desktop/screenshots"

need=()
for tool in Xvfb:xvfb openbox:openbox xwd:x11-apps xdpyinfo:x11-utils xdotool:xdotool \
    pnmtopng:netpbm; do
    command -v "${tool%%:*}" > /dev/null || need+=("${tool#*:}")
done
if ((${#need[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${need[@]}"
fi
if [[ ! -x "$build/bin/brimtag" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMTAG_TESTS=OFF
    cmake --build "$build" --target brimtag
fi

work="$(mktemp -d)"
pids=()
program=""
cleanup() {
    [[ -z $program ]] || kill "$program" 2> /dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    sleep 0.5
    rm -rf "$work"
}
trap cleanup EXIT

# A portable copy: the settings file beside it names the folders the window opens.
home="$work/homes/me"
mkdir -p "$work/app" "$home/Pictures/holiday" "$home/Archive" "$work/runtime"
chmod 0700 "$work/runtime"
cp "$build/bin/brimtag" "$build/bin/brimtag.html" "$work/app/"
for name in beach dunes harbour lighthouse market sunset; do
    head -c 20000 /dev/urandom > "$home/Pictures/holiday/$name.jpg"
done

display=":$((100 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
pids+=($!)
sleep 1

# start_window <counter width>: the window on the holiday pictures and the archive, front
# text "_", no rear text, the first five pictures selected; sets $window.
start_window() {
    printf '[BrimTag]\nAddText_Figure=%s\nPath_From=/home/me/Pictures/holiday\nPath_To=/home/me/Archive\n' \
        "$1" > "$work/app/brimtag.ini"
    unshare --mount --propagation private sh -c \
        "mount --bind '$work/homes' /home && cd /home/me && HOME=/home/me \
         XDG_RUNTIME_DIR='$work/runtime' BRIMTAG_LOCK_FOLDER='$work/runtime' LANG=C.UTF-8 exec '$work/app/brimtag'" &
    program=$!
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --onlyvisible --name '^BrimTag$' 2> /dev/null | head -n 1 || true)"
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "the window did not appear" >&2; exit 1; }
    xdotool windowsize "$window" 980 640 windowmove "$window" 30 20
    sleep 1
    xdotool mousemove --window "$window" 350 61 click --repeat 3 1 key ctrl+a type '_'
    xdotool key Tab mousemove --window "$window" 396 86 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 30 451 click 1
    xdotool keydown shift mousemove --window "$window" 30 503 click 1
    xdotool keyup shift
    sleep 0.5
}
stop_window() {
    kill "$program"
    wait "$program" || true
    program=""
}
# shoot <name>: the window with its frame.
shoot() {
    local x y width height left right top bottom
    x="$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')"
    y="$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')"
    width="$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')"
    height="$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')"
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,//g')
    xwd -root -silent | xwdtopnm 2> /dev/null |
        pnmcut -left $((x - left)) -top $((y - top)) -width $((width + left + right)) \
            -height $((height + top + bottom)) | pnmtopng -compression 9 > "$out/$1.png"
    echo "$out/$1.png: $((width + left + right))x$((height + top + bottom))"
}
mkdir -p "$out"

# The window before a copy: three earlier copies in the archive, the next name shown.
for n in 000 001 002; do cp "$home/Pictures/holiday/beach.jpg" "$home/Archive/beach_$n.jpg"; done
start_window 3
shoot window
stop_window

# After a run in which one picture found no free name.
rm "$home/Archive/"*
for n in 0 1 2 3 4 5 6 7 8 9; do cp "$home/Pictures/holiday/beach.jpg" "$home/Archive/beach_$n.jpg"; done
start_window 1
xdotool mousemove --window "$window" 398 371 click 1
sleep 2
shoot error-view
stop_window
