#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A long run of the real program in its own X server with a window manager, Openbox, used with the mouse and
# keyboard. While the files move, the window answers the manager's pings within a second, and what the user does
# meanwhile acts only after the run. With "input": a click on All, the End key and a "/" typed into the path field and
# a click on Start, all made during the run; with "close": the manager's close request, Alt+F4, made during the run.
# Usage: long_run_under_openbox.sh QUILLMAR WMPING input|close
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

binary=$1
wmping=$2
disturbance=$3
case $disturbance in
input | close) ;;
*) xs_fail "the disturbance is input or close, not $disturbance" ;;
esac

XS_DIR=$(mktemp -d)
trap xs_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Enough files that the run lasts seconds: an unknown extension, which the start state moves to Uncategorized, and
# three letters, which it leaves in place.
files=${QUILLMAR_LONG_RUN_FILES:-100000}
folder="$XS_DIR/Downloads"
letters=(letter1.pdf letter2.pdf letter3.pdf)
xs_say "Making $files files in $folder"
mkdir -p "$folder"
(cd "$folder" && seq -f 'file%06g.qlw' 1 "$files" | xargs touch && touch "${letters[@]}")

run_goes_on() {
    [ -n "$(find "$folder" -maxdepth 1 -name '*.qlw' -print -quit)" ]
}

expect_run_goes_on() {
    run_goes_on || xs_fail "the run had ended before $1; make it longer with QUILLMAR_LONG_RUN_FILES"
}

# Pings the window as the manager does, while the run goes on: it answers within a second.
expect_answers_ping() {
    local took
    took=$("$wmping" "$XS_WINDOW" 10) || xs_fail "the window did not answer a ping within 10 s"
    [ "$took" -le 1000 ] || xs_fail "the window answered a ping sent during the run after $took ms"
    expect_run_goes_on "the window answered the ping"
    xs_say "The window answered a ping during the run in $took ms"
}

xs_start_xserver
xs_start_window_manager
xs_start_quillmar "$binary"

xs_say "Typing the folder, clicking Start and answering Yes"
xs_click "$FIELD_X" "$FIELD_Y"
xs_type "$folder"
xs_click "$START_X" "$START_Y"
xs_answer_confirmation alt+y
expect_answers_ping
expect_answers_ping

# The run ends within a minute however busy the machine is; the waits of xsession.sh read this.
# shellcheck disable=SC2034
XS_TIMEOUT=60

if [ "$disturbance" = close ]; then
    xs_say "Asking the window manager to close the window: Alt+F4"
    xdotool key alt+F4
    expect_answers_ping
    xs_window_shown '^Quillmar$' || xs_fail "the window closed during the run"
    xs_wait_until "closing of the window" xs_window_gone '^Quillmar$'
    run_goes_on && xs_fail "the window closed before the run had moved every file"
    status=0
    wait "$XS_APP_PID" || status=$?
    XS_APP_PID=
    [ "$status" -eq 0 ] || xs_fail "Quillmar exited with status $status"
    xs_say "PASS: the window answered pings during the run and closed once it had ended"
    exit 0
fi

xs_say "During the run: a click on All, End and \"/\" in the path field, a click on Start"
xs_click "$ALL_X" "$ALL_Y"
xs_click "$FIELD_X" "$FIELD_Y"
xdotool key End
xs_type /
xs_click "$START_X" "$START_Y"
expect_run_goes_on "the input was made"

# The click on Start opens the second confirmation once the first run has ended.
xs_wait_until "the second Confirmation box" xs_window_shown '^Confirmation$'
run_goes_on && xs_fail "the second confirmation opened while the first run went on"
for letter in "${letters[@]}"; do
    [ -f "$folder/$letter" ] || xs_fail "the first run moved $letter: it took All as clicked during the run"
done
xs_answer_confirmation alt+n

xs_say "Copying the first run's log: a click in the pane, Ctrl+A, Ctrl+C"
xs_click $((PANE_LEFT + 20)) $((PANE_TOP + 20))
pane=$(xs_copy_pane_by_keys ctrl+a ctrl+c)
first=$(head -n 1 <<<"$pane")
last=$(tail -n 1 <<<"$pane")
moved=$(grep -c '^Moved: ' <<<"$pane" || true)
[ "$first" = "Result Summary: " ] || xs_fail "the pane starts with \"$first\""
[[ $last =~ ^Process\ Finished\ in\ [0-9]+\.[0-9]{2}\ seconds\ with\ $((files + ${#letters[@]}))\ file\(s\)\.$ ]] ||
    xs_fail "the pane ends with \"$last\""
[ "$moved" -eq "$files" ] || xs_fail "the pane lists $moved moves, not $files"
[ "$(wc -l <<<"$pane")" -eq $((files + 2)) ] || xs_fail "the pane holds other lines than the moves"

# All unchecked and the "/" typed during the first run take effect now: the letters move, and the lines show the
# destination in the folder as typed, with the separator added.
xs_say "Clicking Start again and answering Yes"
xs_click "$START_X" "$START_Y"
xs_answer_confirmation alt+y
xs_wait_until "the letters in Documents/Pdf" test -f "$folder/Documents/Pdf/${letters[2]}"
xs_click $((PANE_LEFT + 20)) $((PANE_TOP + 20))
pane=$(xs_copy_pane_by_keys ctrl+a ctrl+c)
for letter in "${letters[@]}"; do
    grep -qxF "Moved: $folder/$letter -> $folder//Documents/Pdf/$letter" <<<"$pane" ||
        xs_fail "the second run's pane has no line for $letter moved into the folder typed as \"$folder/\""
done
xs_say "PASS: pings answered during the run; the click, the keys and Start acted after it"
