#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the AT-SPI events a screen reader hears from the desktop, one a line, to the file named, with the first line
"ready" once it listens. Each line, tab-separated: event type, the role, name and description of the object it is
about, and what it carries (detail1, then any_data)."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

EVENTS = [
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
    "object:state-changed:focused",
    "object:announcement",
]


def main():
    out = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

    def heard(event):
        source = event.source
        data = event.any_data
        if isinstance(data, Atspi.Accessible):
            data = "<object %s %r>" % (data.get_role_name(), data.get_name())
        fields = [event.type, source.get_role_name(), source.get_name(), source.get_description(), str(event.detail1),
                  str(data)]
        out.write("\t".join(field.replace("\t", " ").replace("\n", " ") for field in fields) + "\n")

    listener = Atspi.EventListener.new(heard)
    for event in EVENTS:
        listener.register(event)
    out.write("ready\n")
    Atspi.event_main()


main()
