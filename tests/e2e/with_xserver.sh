#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test that needs an X display while it draws elsewhere, such as under Qt's gtk3 theme, which starts GTK, and
# GTK opens the display: a private Xvfb of its own, with a home, runtime folder and session bus address of its own.
# Usage: with_xserver.sh COMMAND [ARGUMENT...]
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

xs_begin xs_stop

xs_start_xserver
mkdir -p "$XS_DIR/home"
mkdir -m 700 "$XS_DIR/runtime"
# The bus address leads nowhere, so that GTK asks nothing of the desktop that the suite may run in.
HOME=$XS_DIR/home XDG_RUNTIME_DIR=$XS_DIR/runtime XDG_CONFIG_HOME=$XS_DIR/home/.config \
    XDG_CACHE_HOME=$XS_DIR/home/.cache XDG_DATA_HOME=$XS_DIR/home/.local/share \
    DBUS_SESSION_BUS_ADDRESS=unix:path=$XS_DIR/runtime/bus "$@"
