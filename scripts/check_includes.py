#!/usr/bin/env python3
"""Fails when an include runs against the order of the rooms.

The rooms of src/, bottom to top, and what each may include. The build sees
only what a target links, not a header-only include, so this reads every
#include "..." line instead. A core file (neither a window, a dialog nor a
qt_* file) may not include a GUI header either, nor any Qt header.
"""
import os
import re
import sys

ALLOWED = {
    "platform": {"platform"},
    "common": {"common", "platform"},
    "widgets": {"widgets", "common", "platform"},
    "shell": {"shell", "widgets", "common", "platform"},
    "program": {"program", "widgets", "common", "platform"},
    "records": {"records", "widgets", "common", "platform"},
    "setup": {"setup", "widgets", "common", "platform"},
    "library": {"library", "widgets", "common", "platform"},
    "comm": {"comm", "widgets", "common", "platform"},
    "monitor": {"monitor", "widgets", "common", "platform"},
    # Converting older-model files produces programs and setups: the core
    # parts of those rooms, never their windows. Lookup records go to a sink
    # the caller gives, so the record store is not needed.
    "convert": {"convert", "program", "setup", "common", "platform"},
    "app": None,  # the two programs wire every room together
}

GUI_NAME = re.compile(r"(_window|_dialog)\.(h|cpp)$|^qt_")
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]')


def is_gui(path):
    return bool(GUI_NAME.search(os.path.basename(path)))


def main(root):
    src = os.path.join(root, "src")
    faults = []
    for dirpath, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            room = rel.split(os.sep)[0]
            if room not in ALLOWED:
                faults.append(f"src/{rel}: the folder {room}/ is not a known room")
                continue
            allowed = ALLOWED[room]
            core = not is_gui(path) and room != "app"
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    where = f"src/{rel}:{number}"
                    if kind == "<":
                        if core and re.match(r"Q[A-Za-z]", target):
                            faults.append(f"{where}: a core file includes Qt <{target}>")
                        continue
                    target_room = target.split("/")[0]
                    if allowed is not None and target_room not in allowed:
                        faults.append(f'{where}: {room}/ may not include "{target}"')
                    if core and is_gui(target):
                        faults.append(f'{where}: a core file includes the GUI header "{target}"')
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
