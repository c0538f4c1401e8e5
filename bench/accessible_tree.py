# SPDX-License-Identifier: GPL-3.0-or-later
# Run by bench/accessible_tree.sh inside its session: the accessible tree of the window
# through AT-SPI, and the Tab order as a screen reader meets it.
import subprocess
import sys
import time

import pyatspi


def find_app(pid, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def walk(node, found):
    try:
        states = node.getState()
    except Exception:
        return
    if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
        found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)


def spoken(node):
    return f"{node.getRoleName()}: '{node.name}'" + (
        f" ({node.description})" if node.description else "")


def main():
    app = find_app(int(sys.argv[1]))
    if app is None:
        print("FAILED: the window never appeared on the accessibility bus")
        return 1
    time.sleep(1.0)
    status = 0
    found = []
    walk(app, found)
    # Items of lists are focusable too; the controls are what Tab stops at.
    controls = [n for n in found
                if n.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL,
                                       pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU)]
    print(f"== {len(controls)} focusable controls on screen")
    names = {}
    for node in controls:
        print("  " + spoken(node))
        if not node.name.strip():
            print(f"FAILED: a {node.getRoleName()} has no name")
            status = 1
        names.setdefault(node.name, []).append(node.getRoleName())
    for name, roles in names.items():
        # A combo box and its own text line say the same name: one control.
        if len(roles) > 1 and sorted(set(roles)) != sorted({"combo box", "text"}):
            print(f"FAILED: {len(roles)} controls are all named '{name}'")
            status = 1

    print("== Tab order")
    # What the screen reader hears: the focus events the window sends as Tab moves on.
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None:
            try:
                if event.source.get_process_id() == app.get_process_id():
                    heard.append(spoken(event.source))
            except Exception:
                pass

    presses = [0]

    def press_tab():
        presses[0] += 1
        if presses[0] > 45 or (len(heard) > 2 and heard[-1] == heard[0]):
            pyatspi.Registry.stop()
            return False
        subprocess.run(["xdotool", "key", "Tab"], check=False)
        return True

    from gi.repository import GLib
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(300, press_tab)
    pyatspi.Registry.start()
    for text in heard:
        print("  " + text)
    return status


sys.exit(main())
