#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's windows under X carry its icon where no icon theme holds it, as when it runs from the build:
# the main window and its Confirmation box give the window manager the copy built into the program.
# Usage: window_icon.sh QUILLMAR
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

binary=$1

xs_begin xs_stop

# Pixels of the 256-pixel drawing: a corner outside it, then the red, green and blue cards, shortest to tallest.
points=("0,0" "64,115" "128,100" "192,100")
expected='256x256 0x00000000 0xffe01b24 0xff2ec27e 0xff3584e4'

expect_icon() {
    local what=$1 window=$2 actual
    actual=$(xs_window_icons "$window" "${points[@]}")
    [ "$actual" = "$expected" ] || xs_fail "the $what's icon is \"$actual\", not \"$expected\""
}

# Icon themes only in a folder of the test's own, and none there: an installed copy cannot stand in.
export XDG_DATA_DIRS=$XS_DIR/share
mkdir -p "$XDG_DATA_DIRS"
xs_start_xserver
xs_start_quillmar "$binary"
expect_icon "main window" "$XS_WINDOW"

xs_say "Clicking Start to see the Confirmation box"
xs_click "$START_X" "$START_Y"
xs_wait_until "Confirmation box" xs_window_shown '^Confirmation$'
expect_icon "Confirmation box" "$XS_FOUND"
xs_answer_confirmation Escape
xs_no_other_window

xs_say "PASS: the main window and the Confirmation box show the program's own icon"
