#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in its own X server and D-Bus session with the accessibility bus, as a screen reader meets it:
# a listener records the AT-SPI events while the keyboard alone sorts a folder. The run's closing line must reach the
# listener without the focus leaving the path field: as an announcement where Qt has them (6.8), else as the field's
# description, which Orca says when the focus comes back to the field after the confirmation.
# Usage: announce_over_atspi.sh QUILLMAR LISTENER
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"
xs_in_own_session "$0" "$@"

binary=$1
listener=$2
LISTENER_PID=
stop() {
    [ -z "$LISTENER_PID" ] || kill "$LISTENER_PID" 2>/dev/null || true
    xs_stop
}
xs_begin stop

folder="$XS_DIR/My Downloads"
mkdir -p "$folder"
printf 'a file of a kind no table knows\n' >"$folder/notes.unknownext"

xs_start_xserver
events=$XS_DIR/events
/usr/bin/python3 "$listener" "$events" 2>"$XS_DIR/listener.log" &
LISTENER_PID=$!
listening() { [ -s "$events" ] && head -n 1 "$events" | grep -qx ready; }
xs_wait_until "AT-SPI listener" listening

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_start_quillmar "$binary"
# Events sent before Qt's bridge has joined the bus reach no one.
xs_wait_for_accessibility_bus
xs_focus_window
xs_say "Typing the folder, Enter, Enter for Yes"
xs_type "$folder"
xdotool key Return
xs_answer_confirmation Return
# As a window manager does once a box has closed.
xs_focus_window

# Lines from the listener after the confirmation's Yes had the focus.
# Qt 6.4 calls the box's buttons push buttons, Qt 6.8 buttons.
after_box() { sed -En '/^object:state-changed:focused\t(push )?button\tYes\t.*\t1\t/,$p' "$events"; }
closing='Process Finished in [0-9]+\.[0-9]{2} seconds with 1 file\(s\)\.'
field=$'text\tDirectory to sort'
# Orca 43 says the field's description as the field takes the focus; a description that changes later reaches it
# as a bare event, which it does not say.
announced() {
    after_box | grep -Eq $'^object:announcement\t.*\t'"$closing"'$' ||
        after_box | grep -Eq $'^object:state-changed:focused\t'"$field"$'\t'"$closing"$'\t1\t'
}
xs_wait_until "the closing line for the screen reader" announced
xs_say "Heard: $(after_box | grep -E $'^(object:announcement|object:state-changed:focused)\t.*'"$closing" | head -n 1 |
    cut -f 1-4 | tr '\t' ' ')"

# The focus stayed in the field: nothing else took it after the box.
last_focus=$(after_box | grep -P '^object:state-changed:focused\t.*\t1\t' | tail -n 1 | cut -f 2,3)
[ "$last_focus" = "$field" ] || xs_fail "the focus went to \"$last_focus\", not to the path field"
[ -f "$folder/Uncategorized/notes.unknownext" ] || xs_fail "the folder was not sorted"
xs_say "PASS: the closing line reached the screen reader, the focus stayed in the path field"
