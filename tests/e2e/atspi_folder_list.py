#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Follows, as a screen reader does, the path field's list of folders in Quillmar's window: writes to the file named,
one a line and tab-separated, "ready" once it listens; "parts" and the role and name of each of the window's parts
whenever they change; "entries" and the names of the entries of its part list "Folders" whenever they change; and
"focused" with the role and name of each object that takes the focus, then those of its parent and its parent's
parent."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM = "quillmar"
WINDOW = "Quillmar"


def described(accessible):
    if accessible is None:
        return ["(none)", ""]
    return [accessible.get_role_name(), accessible.get_name()]


def main():
    out = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
    said = {}

    def say(kind, fields):
        line = "\t".join([kind] + [field.replace("\t", " ").replace("\n", " ") for field in fields])
        if said.get(kind) != line or kind == "focused":
            said[kind] = line
            out.write(line + "\n")

    def children(accessible):
        return [accessible.get_child_at_index(index) for index in range(accessible.get_child_count())]

    def window():
        for application in children(Atspi.get_desktop(0)):
            if application is not None and application.get_name() == PROGRAM:
                for frame in children(application):
                    if frame is not None and frame.get_name() == WINDOW:
                        return frame
        return None

    def look():
        try:
            frame = window()
            if frame is None:
                return True
            parts = children(frame)
            say("parts", [field for part in parts for field in described(part)])
            for child in parts:
                if child is not None and child.get_role() == Atspi.Role.LIST and child.get_name() == "Folders":
                    say("entries", [entry.get_name() for entry in children(child) if entry is not None])
        except GLib.Error:
            # The program went away, or its tree changed while it was read: looked at again soon.
            pass
        return True

    def heard(event):
        if event.detail1 != 1:
            return
        source = event.source
        parent = source.get_parent()
        grandparent = parent.get_parent() if parent is not None else None
        say("focused", described(source) + described(parent) + described(grandparent))

    listener = Atspi.EventListener.new(heard)
    listener.register("object:state-changed:focused")
    # Heard, so that the program tells its children's changes; read by looking.
    ignored = Atspi.EventListener.new(lambda event: None)
    ignored.register("object:children-changed")
    GLib.timeout_add(50, look)
    out.write("ready\n")
    Atspi.event_main()


main()
