#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The path field of the real program in its own X server, as a user fills it: two lines pasted with Ctrl+V, then
# with the middle button from the selection, leave the first line, the one the run sorts; and with the program
# started in the home folder, as a desktop menu starts it, "~" is the current folder and asks the second question.
# Usage: field_under_x.sh QUILLMAR
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

binary=$1
xs_begin xs_stop

home=$XS_DIR/home
mkdir -p "$home/My Files"
printf 'a file of a kind no table knows\n' >"$home/My Files/notes.unknownext"

xs_start_xserver
# As a desktop menu starts it: in the home folder.
cd "$home"
xs_start_quillmar "$binary"

# The field's text, copied with the keys.
field_text() {
    xs_click "$FIELD_X" "$FIELD_Y"
    xdotool key ctrl+a ctrl+c
    xs_wait_until "the path field's text on the clipboard" xs_read_clipboard
    printf '%s\n' "$XS_SELECTION"
}

clear_field() {
    xs_click "$FIELD_X" "$FIELD_Y"
    xdotool key ctrl+a BackSpace
}

expect_field() {
    local text
    text=$(field_text)
    [ "$text" = "$1" ] || xs_fail "after $2, the field holds \"$text\", not \"$1\""
}

lines=$(printf '%s\n%s\n' "$home/My Files" /etc)

xs_say "Pasting two lines with Ctrl+V"
printf '%s' "$lines" | xclip -selection clipboard
clear_field
xdotool key ctrl+v
expect_field "$home/My Files" "a paste of two lines"

xs_say "Pasting two lines with the middle button"
clear_field
printf '%s' "$lines" | xclip -selection primary
xdotool mousemove $((XS_WIN_X + FIELD_X)) $((XS_WIN_Y + FIELD_Y)) click 2
expect_field "$home/My Files" "a middle-button paste of two lines"

xs_say "Typing ~, Enter, answering Yes"
clear_field
xs_type '~'
xdotool key Return
xs_answer_confirmation alt+y
xs_wait_until "the Current Directory box" xs_window_shown '^Current Directory$'
xs_say "Answering No"
xs_answer_confirmation_titled '^Current Directory$' alt+n
[ -f "$home/My Files/notes.unknownext" ] || xs_fail "a file moved although the question was answered No"
[ ! -e "$home/Uncategorized" ] || xs_fail "the home folder was sorted although the question was answered No"
xs_say "PASS: pastes of two lines left the first; ~ in the home folder asked the second question"
