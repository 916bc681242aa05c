#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Exits 0 when the program whose process id is given has its window on the accessibility bus, as a screen reader
finds it there, and 1 when it has not yet: Qt's bridge joins the bus some time after the window shows."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def main():
    pid = int(sys.argv[1])
    Atspi.set_timeout(1000, 1000)
    desktop = Atspi.get_desktop(0)
    try:
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application and application.get_process_id() == pid and application.get_child_count() > 0:
                sys.exit(0)
    except GLib.Error:
        pass
    sys.exit(1)


main()
