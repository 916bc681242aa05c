#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Exits 0 when the program whose process id is given has its window on the accessibility bus, where a screen reader
finds it, and 1 while it has not: Qt's bridge joins the bus some time after the window shows."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def main_window(pid):
    """The program's first window on the accessibility bus, or None."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application and application.get_process_id() == pid and application.get_child_count() > 0:
            return application.get_child_at_index(0)
    return None


if __name__ == "__main__":
    Atspi.set_timeout(1000, 1000)
    try:
        sys.exit(0 if main_window(int(sys.argv[1])) else 1)
    except GLib.Error:
        sys.exit(1)
