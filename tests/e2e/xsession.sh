# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the end-to-end tests and scripts/screenshot: a private X server, without a window manager unless one is
# asked for, Quillmar in it, and a user's mouse and keyboard through XTEST. The caller begins with xs_begin, or sets
# XS_DIR to a temporary folder of its own and calls xs_stop on exit.

# Window-relative points, from window/forms/mainwindow.ui; every frame sits at the origin of the central widget.
# shellcheck disable=SC2034 # used by the scripts that source this
readonly FIELD_X=479 FIELD_Y=69 # directoryLineEdit 210,50 538x39: its middle
readonly ALL_X=56 ALL_Y=123     # All 50,110 101x26: the indicator at its left edge
readonly DOCUMENTS_X=56 DOCUMENTS_Y=153 # Documents 50,140 101x26: the same
readonly START_X=826 START_Y=69 # sortButton 760,50 132x39: its middle
# outputTextEdit 210,100 679x471: just inside its corners
readonly PANE_LEFT=214 PANE_TOP=104 PANE_RIGHT=884 PANE_BOTTOM=566

XS_TIMEOUT=${QUILLMAR_X_TIMEOUT:-20}
XS_E2E_DIR=$(dirname "${BASH_SOURCE[0]}")
XS_XVFB_PID=
XS_WM_PID=
XS_CLIENT_PID=
XS_CLIENT_FILE=
XS_APP_PID=
XS_WINDOW=
XS_WIN_X=0
XS_WIN_Y=0

xs_say() { printf '==> %s\n' "$*"; }

# Gives the script its folder, XS_DIR, and has the function named (xs_stop, or one that calls it) end what it
# started, however it ends: at its end, on Ctrl+C, or on the TERM of ctest's timeout. Usage: xs_begin FUNCTION
xs_begin() {
    XS_DIR=$(mktemp -d)
    # shellcheck disable=SC2064 # the name given, now
    trap "$1" EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# Runs the calling script again in a D-Bus session of its own, with the accessibility bus that a screen reader
# starts, unless it runs in one already. That bus keeps its socket in a runtime folder of the session's own:
# at-spi-bus-launcher otherwise puts it at ~/.cache/at-spi/bus, where the sessions of tests that run at the same time
# replace and remove one another's. Usage: xs_in_own_session "$0" "$@"
xs_in_own_session() {
    [ -z "${XS_SESSION_RUNTIME:-}" ] || return 0
    local status=0
    XS_SESSION_RUNTIME=$(mktemp -d)
    export XS_SESSION_RUNTIME
    trap 'rm -rf "$XS_SESSION_RUNTIME"' EXIT
    XDG_RUNTIME_DIR=$XS_SESSION_RUNTIME dbus-run-session -- bash "$@" ||
        status=$?
    exit "$status"
}

xs_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    if [ -s "$XS_DIR/quillmar.log" ]; then
        printf -- '--- what Quillmar printed:\n' >&2
        cat "$XS_DIR/quillmar.log" >&2
    fi
    exit 1
}

# Polls the command until it succeeds; fails naming what did not happen, or at once when Quillmar has died.
xs_wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + XS_TIMEOUT))
    until "$@"; do
        if [ -n "$XS_APP_PID" ] && ! kill -0 "$XS_APP_PID" 2>/dev/null; then
            xs_fail "Quillmar exited while waiting for $what"
        fi
        [ "$SECONDS" -lt "$deadline" ] || xs_fail "no $what within $XS_TIMEOUT s"
        sleep 0.05
    done
}

xs_start_xserver() {
    local cookie number fifo=$XS_DIR/displayfd
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    export XAUTHORITY=$XS_DIR/Xauthority
    : >"$XAUTHORITY"
    # The server accepts every cookie of its file, whatever display the entry names; its own number comes later.
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    mkfifo "$fifo"
    # -displayfd: the server picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset -screen 0 1280x800x24 \
        3>"$fifo" >"$XS_DIR/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    if ! read -r -t "$XS_TIMEOUT" number <"$fifo"; then
        cat "$XS_DIR/xvfb.log" >&2
        xs_fail "Xvfb did not start"
    fi
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
    export DISPLAY=:$number
    xs_say "Xvfb runs on display $DISPLAY"
}

xs_window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Openbox, as a light desktop has it: it frames and focuses the windows, pings them, and closes one on Alt+F4.
xs_start_window_manager() {
    mkdir -p "$XS_DIR/home"
    HOME=$XS_DIR/home XDG_CONFIG_HOME=$XS_DIR/home/.config openbox --sm-disable >"$XS_DIR/openbox.log" 2>&1 &
    XS_WM_PID=$!
    xs_wait_until "window manager" xs_window_manager_runs
    xs_say "Openbox manages display $DISPLAY"
}

# The first visible window whose title matches; Qt's hidden leader window is called "quillmar" and the search
# ignores case.
xs_visible_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

xs_window_shown() {
    XS_FOUND=$(xs_visible_window "$1")
    [ -n "$XS_FOUND" ]
}

xs_window_gone() {
    [ -z "$(xs_visible_window "$1")" ]
}

xs_has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Starts the program on xcb, as a desktop runs it, with everything it or Qt writes for itself kept in XS_DIR.
xs_start_quillmar() {
    local binary=$1 geometry
    mkdir -p "$XS_DIR/home"
    mkdir -m 700 "$XS_DIR/runtime"
    xs_say "Starting $binary"
    HOME=$XS_DIR/home XDG_RUNTIME_DIR=$XS_DIR/runtime XDG_CONFIG_HOME=$XS_DIR/home/.config \
        XDG_CACHE_HOME=$XS_DIR/home/.cache XDG_DATA_HOME=$XS_DIR/home/.local/share QT_QPA_PLATFORM=xcb \
        "$binary" >"$XS_DIR/quillmar.log" 2>&1 &
    XS_APP_PID=$!
    xs_wait_until "Quillmar window" xs_window_shown '^Quillmar$'
    XS_WINDOW=$XS_FOUND
    # xwininfo, since xdotool counts a window manager's frame twice in the position.
    geometry=$(xwininfo -id "$XS_WINDOW")
    XS_WIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
    XS_WIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
    local size
    size=$(sed -n 's/^ *Width: *//p; s/^ *Height: *//p' <<<"$geometry" | paste -sd x)
    [ "$size" = 900x600 ] || xs_fail "the window is $size, not the form's fixed 900x600"
    xs_say "Window $XS_WINDOW at $XS_WIN_X,$XS_WIN_Y"
}

xs_on_accessibility_bus() {
    /usr/bin/python3 "$XS_E2E_DIR/atspi_present.py" "$XS_APP_PID"
}

# Waits until Quillmar's window is on the accessibility bus, where a screen reader finds it: Qt's bridge joins the
# bus some time after the window shows, and the program's events reach no one before.
xs_wait_for_accessibility_bus() {
    xs_wait_until "Quillmar's window on the accessibility bus" xs_on_accessibility_bus
}

# A left click at a window-relative point. No --sync: it waits forever when the pointer is already there, and the
# server handles the motion before the click anyway. Without a window manager the main window never gets the
# keyboard focus: keys go to the window under the pointer, so typing follows a click.
xs_click() {
    xdotool mousemove $((XS_WIN_X + $1)) $((XS_WIN_Y + $2)) click 1
}

# The keyboard's focus to the main window without the mouse, as a window manager gives it to a window that opens.
xs_focus_window() {
    xdotool windowfocus --sync "$XS_WINDOW"
    xs_wait_until "keyboard focus on the main window" xs_has_focus "$XS_WINDOW"
}

xs_type() {
    xdotool type --delay 2 -- "$1"
}

# Waits for the box of that title, sends the keys once it has the keyboard, and waits for it to close.
xs_answer_confirmation_titled() {
    local title=$1
    shift
    xs_wait_until "$title box" xs_window_shown "$title"
    local box=$XS_FOUND
    # The box is mapped before it takes the keyboard; a key sent in between goes to the main window.
    xs_wait_until "keyboard focus on the $title box" xs_has_focus "$box"
    xs_say "Answering $title with: $*"
    xdotool key "$@"
    xs_wait_until "closing of the $title box" xs_window_gone "$title"
}

xs_answer_confirmation() {
    xs_answer_confirmation_titled '^Confirmation$' "$@"
}

# Any other visible window than the main one is a box the program opened; a test that did not expect it fails.
xs_no_other_window() {
    local window
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$window" = "$XS_WINDOW" ] || xs_fail "Quillmar opened a box: \"$(xdotool getwindowname "$window")\""
    done
}

xs_read_selection() {
    xs_no_other_window
    XS_SELECTION=$(timeout 5 xclip -o -selection primary 2>/dev/null)
}

# Prints the log pane's text, copied the way a user does: dragging across the pane and reading the selection.
xs_copy_pane() {
    xdotool mousemove $((XS_WIN_X + PANE_LEFT)) $((XS_WIN_Y + PANE_TOP)) mousedown 1 \
        mousemove $((XS_WIN_X + PANE_RIGHT)) $((XS_WIN_Y + PANE_BOTTOM)) mouseup 1
    xs_wait_until "selection of the log pane's text" xs_read_selection
    printf '%s\n' "$XS_SELECTION"
}

xs_read_clipboard() {
    xs_no_other_window
    XS_SELECTION=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
}

# Prints the log pane's text, copied with the keys given, which end in the copy shortcut.
xs_copy_pane_by_keys() {
    xdotool key "$@"
    xs_wait_until "the log pane's text on the clipboard" xs_read_clipboard
    printf '%s\n' "$XS_SELECTION"
}

# Prints the icons that the window gives the window manager (_NET_WM_ICON), one line each: its size, then the pixels
# asked for as "X,Y" arguments, each as Qt gives it, 0xAARRGGBB. Prints nothing when the window has none.
xs_window_icons() {
    local window=$1
    shift
    # xprop reads 250,000 bytes of a property unless told more, short of the seven sizes of the installed icon.
    xprop -len 16777216 -id "$window" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' |
        awk -F ', ' -v points="$*" '{
            count = split(points, point, " ")
            for (at = 1; at < NF; at += 2 + width * height) {
                width = $at
                height = $(at + 1)
                line = width "x" height
                for (i = 1; i <= count; i++) {
                    split(point[i], xy, ",")
                    line = line sprintf(" 0x%08x", $(at + 2 + xy[2] * width + xy[1]))
                }
                print line
            }
        }'
}

xs_client_listens() { [ -s "$XS_CLIENT_FILE" ] && head -n 1 "$XS_CLIENT_FILE" | grep -qx ready; }

# An AT-SPI client, as a screen reader is, that writes what it finds to FILE: /usr/bin/python3 SCRIPT FILE. Waits
# until it listens, its first line "ready"; it ends with the session.
xs_start_atspi_client() {
    XS_CLIENT_FILE=$2
    /usr/bin/python3 "$1" "$XS_CLIENT_FILE" 2>"$XS_DIR/atspi-client.log" &
    XS_CLIENT_PID=$!
    xs_wait_until "AT-SPI client" xs_client_listens
}

xs_stop() {
    if [ -n "$XS_CLIENT_PID" ]; then
        kill "$XS_CLIENT_PID" 2>/dev/null || true
        wait "$XS_CLIENT_PID" 2>/dev/null || true
    fi
    if [ -n "$XS_APP_PID" ]; then
        kill "$XS_APP_PID" 2>/dev/null || true
        wait "$XS_APP_PID" 2>/dev/null || true
    fi
    if [ -n "$XS_WM_PID" ]; then
        kill "$XS_WM_PID" 2>/dev/null || true
        wait "$XS_WM_PID" 2>/dev/null || true
    fi
    if [ -n "$XS_XVFB_PID" ]; then
        kill "$XS_XVFB_PID" 2>/dev/null || true
        wait "$XS_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$XS_DIR"
}
