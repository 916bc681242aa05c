#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in its own X server, used with the mouse and keyboard: types a folder, unchecks All, clicks
# Start and answers the confirmation, then checks that folder on disk. With "keys", the keyboard alone does all of
# it, the log pane's copy included; "gnome-keys" does it on a GNOME desktop, whose box puts No first, with the focus.
# Usage: sort_under_x.sh QUILLMAR yes|no|keys|gnome-keys
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

binary=$1
answer=$2
case $answer in
yes | no | keys | gnome-keys) ;;
*) xs_fail "the answer is yes, no, keys or gnome-keys, not $answer" ;;
esac

xs_begin xs_stop

# A name with a space, as users' folders have.
folder="$XS_DIR/My Downloads"

# Each file of the folder, tab, where the program puts it. The rest of the folder is what was there before.
placements=$(
    cat <<'EOF'
report.pdf	Documents/Pdf/report1.pdf
my notes.txt	Documents/Txt/my notes.txt
photo.JPEG	Images/Jpeg/photo.JPEG
song.mp3	Audios/Mp3/song.mp3
clip.MP4	Videos/Mp4/clip.MP4
main.cpp	Programming-Languages/Cpp/main.cpp
backup.tar	System-Files/Tar/backup.tar
setup.exe	Executables/Exe/setup.exe
app.lnk	Shortcuts/Lnk/app.lnk
Makefile	Plain-Files/Makefile
x.unknownext	Uncategorized/x.unknownext
archive.tar.gz	Uncategorized/archive.tar.gz
desktop.ini	desktop.ini
.hidden	.hidden
.notes.pdf	.notes.pdf
EOF
)
# Already there: an older report where the new one would go, which must survive, and a folder that is no file.
kept=("Documents/Pdf/report.pdf" "Saved/letter.pdf")

# Every file gets contents of its own, so that its checksum follows it wherever it goes.
xs_say "Making the folder $folder"
mkdir -p "$folder/Documents/Pdf" "$folder/Saved"
while IFS=$'\t' read -r name _; do
    printf 'the file first called %s\n' "$name" >"$folder/$name"
done <<<"$placements"
for path in "${kept[@]}"; do
    printf 'the file that was already at %s\n' "$path" >"$folder/$path"
done

# "checksum  ./path" of every file under the folder.
listing() {
    (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sort)
}

# Every folder under the folder.
folders() {
    (cd "$folder" && find . -mindepth 1 -type d | sort)
}

before=$(listing)
folders_before=$(folders)

expect_folder() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" != "$actual" ]; then
        diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
        xs_fail "$what are not as expected (- expected, + found)"
    fi
}

xs_start_xserver
# The box's order follows the desktop, which Qt learns from these: the one the suite runs in must not choose it.
# GNOME's session names its desktop, and Qt takes its gtk3 theme then, as for Xfce, Cinnamon or MATE.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION \
    QT_QPA_PLATFORMTHEME
[ "$answer" != gnome-keys ] || export XDG_CURRENT_DESKTOP=GNOME
xs_start_quillmar "$binary"

if [ "$answer" = keys ] || [ "$answer" = gnome-keys ]; then
    xs_focus_window
    # The first focus is in the field; Tab goes on to Start, the pane, then All.
    xs_say "Typing the folder, Tab to All, Space, Shift+Tab back to the field, Enter"
    xs_type "$folder"
    xdotool key Tab Tab Tab space shift+Tab shift+Tab shift+Tab Return
    if [ "$answer" = gnome-keys ]; then
        grep -q '/libqgtk3\.so$' "/proc/$XS_APP_PID/maps" || xs_fail "Qt did not take its gtk3 theme under GNOME"
        # No comes first and has the focus: Enter answers No, and nothing moves. Enter in the field asks again,
        # and Alt+Y answers Yes.
        xs_answer_confirmation Return
        xs_no_other_window
        expect_folder "the files after Enter" "$before" "$(listing)"
        xs_say "Enter answered No; Enter in the field again"
        xdotool key Return
        xs_answer_confirmation alt+y
    else
        # Yes comes first and has the focus: Enter answers Yes. The key comes up in the field afterwards and must
        # start nothing more.
        xs_answer_confirmation Return
    fi
    xs_no_other_window
    xs_say "Copying the log pane: Tab to it, Ctrl+A, Ctrl+C"
    pane=$(xs_copy_pane_by_keys Tab Tab ctrl+a ctrl+c)
    answer=yes
else
    xs_say "Typing the folder into the field"
    xs_click "$FIELD_X" "$FIELD_Y"
    xs_type "$folder"
    # All starts checked and leaves everything alone: unchecked, every category is sorted.
    xs_say "Unchecking All"
    xs_click "$ALL_X" "$ALL_Y"
    xs_say "Clicking Start"
    xs_click "$START_X" "$START_Y"
fi

if [ "$answer" = no ]; then
    xs_answer_confirmation alt+n
    # A second confirmation opens only once the program is idle again, so the first answer is fully handled.
    xs_click "$START_X" "$START_Y"
    xs_answer_confirmation Escape
    xs_no_other_window
    expect_folder "the files" "$before" "$(listing)"
    expect_folder "the folders" "$folders_before" "$(folders)"
    xs_say "PASS: answering No, then Escape, changed nothing"
    exit 0
fi

if [ -z "${pane:-}" ]; then
    xs_answer_confirmation alt+y
    xs_say "Copying the log pane"
    pane=$(xs_copy_pane)
fi

xs_say "Checking where every file went"
expected=$(
    while IFS=$'\t' read -r name destination; do
        printf '%s  ./%s\n' "$(printf 'the file first called %s\n' "$name" | sha256sum | cut -d' ' -f1)" "$destination"
    done <<<"$placements"
    grep -F -e "./${kept[0]}" -e "./${kept[1]}" <<<"$before"
)
expect_folder "the files" "$(sort <<<"$expected")" "$(listing)"
# No folder without a file in it: every folder after the run holds one of the files, or was there before.
expected_folders=$(
    printf '%s\n' "$folders_before"
    while IFS=$'\t' read -r _ destination; do
        path=$(dirname "./$destination")
        while [ "$path" != . ]; do
            printf '%s\n' "$path"
            path=$(dirname "$path")
        done
    done <<<"$placements"
)
expect_folder "the folders" "$(sort -u <<<"$expected_folders")" "$(folders)"

xs_say "Checking the log pane"
mapfile -t lines <<<"$pane"
moved=()
counted=0
while IFS=$'\t' read -r name destination; do
    [[ $name == .* ]] && continue
    counted=$((counted + 1))
    [ "$name" = "$destination" ] || moved+=("Moved: $folder/$name -> $folder/$destination")
done <<<"$placements"
[ "${lines[0]}" = "Result Summary: " ] || xs_fail "the pane starts with \"${lines[0]}\", not \"Result Summary: \""
last=${lines[${#lines[@]} - 1]}
[[ $last =~ ^Process\ Finished\ in\ [0-9]+\.[0-9]{2}\ seconds\ with\ $counted\ file\(s\)\.$ ]] ||
    xs_fail "the pane ends with \"$last\", not \"Process Finished in S seconds with $counted file(s).\""
expect_folder "the pane's Moved lines" "$(printf '%s\n' "${moved[@]}" | sort)" \
    "$(printf '%s\n' "${lines[@]:1:${#lines[@]}-2}" | sort)"

xs_say "PASS: ${#moved[@]} files sorted, the hidden ones, desktop.ini and the older report in place"
