#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The path field's list of folders as a screen reader finds it, in the real program in its own X server and D-Bus
# session with the accessibility bus: while the list shows, it is among the window's parts, named "Folders", with
# its entries; each entry that Down chooses takes the focus there; once closed, the list is gone again and the focus
# is back on the path field. Then, with the list open on a folder's whole name that begins a sibling's, Enter asks
# for the confirmation of a run.
# Usage: folder_list_over_atspi.sh QUILLMAR FOLLOWER
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"
xs_in_own_session "$0" "$@"

binary=$1
follower=$2
xs_begin xs_stop

folder="$XS_DIR/Shelf"
mkdir -p "$folder/Big" "$folder/Big2" "$folder/Notes"

xs_start_xserver
heard=$XS_DIR/heard
xs_start_atspi_client "$follower" "$heard"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_start_quillmar "$binary"
xs_focus_window

# The last line of that kind the follower wrote.
last() { grep -P "^$1\t" "$heard" | tail -n 1; }
list_shown() { last parts | grep -qP '\tlist\tFolders(\t|$)'; }
list_gone() { last parts | grep -qP '^parts\t' && ! list_shown; }
entries_read() { [ "$(last entries)" = "$(printf 'entries\t%s' "$1")" ]; }
focused_field() { last focused | grep -qP '^focused\ttext\tDirectory to sort\t'; }
focused_entry() {
    [ "$(last focused)" = "$(printf 'focused\tlist item\t%s\tlist\tFolders\tframe\tQuillmar' "$1")" ]
}

xs_say "Typing the folder's path and B"
xs_type "$folder/B"
xs_wait_until "the list among the window's parts, named Folders" list_shown
xs_wait_until "the list's entries Big and Big2" entries_read $'Big\tBig2'
xs_say "Heard: $(last parts | tr '\t' ' ')"

xdotool key Down
xs_wait_until "the focus on the entry Big in the list Folders" focused_entry Big
xdotool key Down
xs_wait_until "the focus on the entry Big2 in the list Folders" focused_entry Big2
xs_say "Heard: $(last focused | tr '\t' ' ')"

xdotool key Escape
xs_wait_until "the list gone from the window's parts" list_gone
xs_wait_until "the focus back on the path field" focused_field

xs_say "Typing ig, the whole name of Big beside Big2, and Enter"
xs_type "ig"
xs_wait_until "the list among the window's parts, named Folders" list_shown
xs_wait_until "the list's entries Big and Big2" entries_read $'Big\tBig2'
# Released at once after the press, as a quick hand does: the window system hands the release to the list, which
# had the keyboard when the key went down, even though the press closed it.
xdotool key --delay 0 Return
xs_answer_confirmation Escape
xs_say "PASS: the list was found, named Folders, its entries read as chosen, the focus given back, and Enter asked to sort"
