#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader meets it, through the desktop's real accessibility bus
# (AT-SPI): starts a virtual X display with a window manager and a session bus, opens the
# window on a source and a target folder, and then
#   - walks the accessible tree and lists every control that can take the focus, with its
#     role and name;
#   - presses Tab through the window and lists where the focus lands, as a screen reader
#     announces it (role, name, description).
# It fails when a control that takes the focus has no name, or when two of them share one.
#
#   bench/accessible_tree.sh path/to/brimtag [display number, default 99]
#
# Needs xvfb, openbox, xdotool, dbus-x11, at-spi2-core and python3-pyatspi. Nothing here is
# part of the tests (the in-process walk is: tests/ui/accessible_names_test.cpp).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:?usage: bench/accessible_tree.sh path/to/brimtag [display]}")"
display=":${2:-99}"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime" "$work/source/sub" "$work/target"
chmod 700 "$work/runtime"
echo a >"$work/source/alpha_shot.txt"
printf '[BrimTag]\nPath_From=%s\nPath_To=%s\n' "$work/source" "$work/target" \
    >"$work/home/settings.ini"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
export XDG_STATE_HOME="$work/home/.state" LC_ALL=C.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# The program keeps its settings beside itself when that folder is writable: give it a
# folder of its own with the settings above.
mkdir -p "$work/program"
cp "$program" "$work/program/brimtag"
mv "$work/home/settings.ini" "$work/program/brimtag.ini"

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    sleep 1
    "$0" &
    app=$!
    /usr/bin/python3 "$1" "$app"
    status=$?
    kill "$app" "$launcher" 2>/dev/null
    wait 2>/dev/null
    exit "$status"
' "$work/program/brimtag" "$here/bench/accessible_tree.py"
