#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in its own X server and D-Bus session with the accessibility bus, read as a screen reader reads
# it: a client sets texts in the path field over AT-SPI and asks for the character, word, sentence and line at,
# before and after every offset, moves the caret with Home and End and reads the line there as Orca does; then the
# keyboard sorts a folder and the client reads the log pane the same way. A question the program never answers
# fails the test, and the program is ended with it.
# Usage: text_over_atspi.sh QUILLMAR CLIENT
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
xs_in_own_session "$0" "$@"

binary=$1
client=$2
xs_begin xs_stop

folder="$XS_DIR/My Downloads"
mkdir -p "$folder"
printf 'a file of a kind no table knows\n' >"$folder/notes.unknownext"

xs_start_xserver
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_start_quillmar "$binary"
xs_wait_for_accessibility_bus
xs_focus_window

read_text() {
    local control=$1
    shift
    xs_say "Reading the $control over AT-SPI"
    # -B: the client imports the presence check, and writes no compiled copy of it into the source tree.
    /usr/bin/python3 -B "$client" "$control" "$XS_APP_PID" "$XS_TIMEOUT" "$@" ||
        xs_fail "the screen reader's view of the $control"
}
# The last text the client sets is the folder, so that the list of folders, which typing opens, plays no part.
read_text field "$folder"

xs_say "Enter, Enter for Yes"
xdotool key Return
xs_answer_confirmation Return
read_text pane
[ -f "$folder/Uncategorized/notes.unknownext" ] || xs_fail "the folder was not sorted"
xs_say "PASS: the path field and the log pane answered every question of their text"
