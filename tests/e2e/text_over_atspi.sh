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
if [ -z "${XS_IN_SESSION:-}" ]; then
    XS_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/xsession.sh"

binary=$1
client=$2
XS_DIR=$(mktemp -d)
trap xs_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

folder="$XS_DIR/My Downloads"
mkdir -p "$folder"
printf 'a file of a kind no table knows\n' >"$folder/notes.unknownext"

xs_start_xserver
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_start_quillmar "$binary"
on_bus() { /usr/bin/python3 "$client" present "$XS_APP_PID"; }
xs_wait_until "Quillmar's window on the accessibility bus" on_bus
xs_focus_window

read_text() {
    xs_say "Reading the $1 over AT-SPI"
    /usr/bin/python3 "$client" "$1" "$XS_APP_PID" "$XS_TIMEOUT" || xs_fail "the screen reader's view of the $1"
}
read_text field

xs_say "Typing the folder over the field's text, Enter, Enter for Yes"
xdotool key ctrl+a
xs_type "$folder"
xdotool key Return
xs_answer_confirmation Return
read_text pane
[ -f "$folder/Uncategorized/notes.unknownext" ] || xs_fail "the folder was not sorted"
xs_say "PASS: the path field and the log pane answered every question of their text"
