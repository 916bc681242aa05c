#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A long run of the real program in its own X server with a window manager, Openbox, used with the mouse and
# keyboard. While the files move, the window answers the manager's pings within a second, and takes no input.
# With "input": Enter three times, "abc" typed, a click on Documents, Escape and a click on Start, all during the
# run, act neither during it nor after it. With "close": the manager's close request, Alt+F4, during the run stops
# it and ends the program at once, with every file whole; "terminate" does the same with SIGTERM, as a session that
# ends sends it. With "stalled-at-start" and "stalled-midway": the folder
# lies on a share (bindfs) whose driver stops answering before Start, or while the files move, as a share does after
# a laptop's sleep; the window still answers, Alt+F4 ends the program, and every file is whole.
# Usage: long_run_under_openbox.sh QUILLMAR WMPING input|close|terminate|stalled-at-start|stalled-midway
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

binary=$1
wmping=$2
disturbance=$3
case $disturbance in
input | close | terminate | stalled-at-start | stalled-midway) ;;
*) xs_fail "the disturbance is input, close, terminate, stalled-at-start or stalled-midway, not $disturbance" ;;
esac

BINDFS_PID=
stop() {
    # A stopped driver would hold up everything that touches its mount, the clean-up included.
    if [ -n "$BINDFS_PID" ]; then
        kill -CONT "$BINDFS_PID" 2>/dev/null || true
        fusermount3 -u "$XS_DIR/share" 2>/dev/null || true
    fi
    xs_stop
}
xs_begin stop

# Enough files that the run lasts seconds: an unknown extension, which the start state moves to Uncategorized, and
# three letters, which it leaves in place.
files=${QUILLMAR_LONG_RUN_FILES:-100000}
downloads="$XS_DIR/Downloads"
folder=$downloads
letters=(letter1.pdf letter2.pdf letter3.pdf)
xs_say "Making $files files in $folder"
mkdir -p "$folder"
(cd "$folder" && seq -f 'file%06g.qlw' 1 "$files" | xargs touch && touch "${letters[@]}")

# Looked at on the disk itself, never through a share that may not answer.
run_goes_on() {
    [ -n "$(find "$downloads" -maxdepth 1 -name '*.qlw' -print -quit)" ]
}

moved_so_far() {
    if [ -d "$downloads/Uncategorized" ]; then
        find "$downloads/Uncategorized" -name '*.qlw' | wc -l
    else
        echo 0
    fi
}

some_moved() {
    [ "$(moved_so_far)" -gt 0 ]
}

# Every file whole, at its old name or in Uncategorized; a move stopped between its hard link and the removal of the
# old name leaves one file with both names, which the next run finishes.
expect_every_file_whole() {
    local found
    found=$(find "$downloads" -name '*.qlw' -printf '%i\n' | sort -u | wc -l)
    [ "$found" -eq "$files" ] || xs_fail "$found of the $files files are left"
    [ -z "$(find "$downloads" -type f -size +0)" ] || xs_fail "a file changed its contents"
}

run_has_ended() {
    ! run_goes_on
}

expect_run_goes_on() {
    run_goes_on || xs_fail "the run had ended before $1; make it longer with QUILLMAR_LONG_RUN_FILES"
}

# Pings the window as the manager does: it answers within a second. A ping answered also tells that the window has
# handled every event that came before it.
expect_answers_ping() {
    local took
    took=$("$wmping" "$XS_WINDOW" 10) || xs_fail "the window did not answer a ping within 10 s"
    [ "$took" -le 1000 ] || xs_fail "the window answered a ping after $took ms"
    xs_say "The window answered a ping in $took ms"
}

# Waits until Quillmar has ended, which it must within the seconds given, with status 0; ENDED_AFTER is the
# milliseconds it took. A watchdog ends it, with a status of its own, once those seconds have passed.
wait_until_quillmar_ends() {
    local start watchdog status=0
    start=$(date +%s%N)
    (sleep "$1" && kill -KILL "$XS_APP_PID") 2>/dev/null &
    watchdog=$!
    wait "$XS_APP_PID" || status=$?
    ENDED_AFTER=$((($(date +%s%N) - start) / 1000000))
    kill "$watchdog" 2>/dev/null || true
    XS_APP_PID=
    [ "$status" -ne 137 ] || xs_fail "Quillmar still ran $1 s after the close request"
    [ "$status" -eq 0 ] || xs_fail "Quillmar exited with status $status"
}

xs_start_xserver
xs_start_window_manager
xs_start_quillmar "$binary"

case $disturbance in
stalled-*)
    mkdir "$XS_DIR/share"
    bindfs -f --no-allow-other "$downloads" "$XS_DIR/share" &
    BINDFS_PID=$!
    xs_wait_until "the share mounted" mountpoint -q "$XS_DIR/share"
    folder="$XS_DIR/share"
    ;;
esac
stop_share() {
    xs_say "Stopping the share's driver (bindfs, pid $BINDFS_PID), as a share after a laptop's sleep"
    kill -STOP "$BINDFS_PID"
}
[ "$disturbance" != stalled-at-start ] || stop_share

xs_say "Typing the folder, clicking Start and answering Yes"
xs_click "$FIELD_X" "$FIELD_Y"
xs_type "$folder"
xs_click "$START_X" "$START_Y"
xs_answer_confirmation alt+y
if [ "$disturbance" = stalled-midway ]; then
    xs_wait_until "the first files moved" some_moved
    stop_share
fi
expect_answers_ping
[ "$disturbance" = stalled-at-start ] || expect_run_goes_on "the window answered the ping"
expect_answers_ping

# A move that the stopped driver had already taken up holds the process in the system, whatever signal it gets,
# until the driver answers: the window must be gone all the same, and the process end once the share answers.
case $disturbance in
stalled-*)
    xs_say "Asking the window manager to close the window: Alt+F4"
    start=$(date +%s%N)
    xdotool key alt+F4
    xs_wait_until "the window gone" xs_window_gone '^Quillmar$'
    gone_after=$((($(date +%s%N) - start) / 1000000))
    kill -CONT "$BINDFS_PID"
    wait_until_quillmar_ends 10
    expect_every_file_whole
    xs_say "PASS: the window answered pings while the share did not, and went $gone_after ms after Alt+F4;" \
        "$(moved_so_far) of $files files moved, every one whole"
    exit 0
    ;;
esac

if [ "$disturbance" = close ] || [ "$disturbance" = terminate ]; then
    if [ "$disturbance" = close ]; then
        xs_say "Asking the window manager to close the window: Alt+F4"
        xdotool key alt+F4
    else
        xs_say "Ending the session's programs: SIGTERM"
        kill -TERM "$XS_APP_PID"
    fi
    wait_until_quillmar_ends 10
    run_goes_on || xs_fail "the run had ended before the close request; make it longer with QUILLMAR_LONG_RUN_FILES"
    expect_every_file_whole
    xs_say "PASS: the request stopped the run after $(moved_so_far) of $files files and ended Quillmar" \
        "$ENDED_AFTER ms later"
    exit 0
fi

xs_say "During the run: Enter three times, \"abc\", a click on Documents, Escape, a click on Start"
xdotool key Return Return Return
xs_type abc
xs_click "$DOCUMENTS_X" "$DOCUMENTS_Y"
xdotool key Escape
xs_click "$START_X" "$START_Y"
expect_run_goes_on "the input was made"

# The run ends within a minute however busy the machine is; the waits of xsession.sh read this.
# shellcheck disable=SC2034
XS_TIMEOUT=60
xs_wait_until "the end of the run" run_has_ended
# A ping answered after the run has ended: the window has handled all that came before.
expect_answers_ping
xs_no_other_window
for letter in "${letters[@]}"; do
    [ -f "$folder/$letter" ] || xs_fail "the run moved $letter: it took Documents as clicked during the run"
done

xs_say "Copying the log pane: a click in the pane, Ctrl+A, Ctrl+C"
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

xs_say "Copying the path field: a click in it, Ctrl+A, Ctrl+C"
xs_click "$FIELD_X" "$FIELD_Y"
xdotool key ctrl+a ctrl+c
xs_wait_until "the path field's text on the clipboard" xs_read_clipboard
[ "$XS_SELECTION" = "$folder" ] || xs_fail "the path field holds \"$XS_SELECTION\", not \"$folder\""

# The boxes are as they were: Start sorts the letters only once Documents is unchecked now.
xs_say "Unchecking Documents, clicking Start again and answering Yes"
xs_click "$DOCUMENTS_X" "$DOCUMENTS_Y"
xs_click "$START_X" "$START_Y"
xs_answer_confirmation alt+y
xs_wait_until "the letters in Documents/Pdf" test -f "$folder/Documents/Pdf/${letters[2]}"
xs_say "PASS: pings answered during the run; the keys and clicks made during it acted neither then nor afterwards"
