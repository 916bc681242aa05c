#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on Wayland, in a Weston of its own: clicks the maximize button of Qt's own title bar, on the main
# window and then on the Confirmation box, and checks that the program still runs and that both keep their size.
# Weston's headless back end has no input devices, so Weston runs on its X11 back end inside a private Xvfb, whose
# pointer xdotool moves; the program sees Wayland alone.
# Usage: maximize_under_weston.sh QUILLMAR
set -euo pipefail
# shellcheck source=xsession.sh
source "$(dirname "$0")/xsession.sh"

binary=$1

WESTON_PID=
stop() {
    if [ -n "$WESTON_PID" ]; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    xs_stop
}
xs_begin stop

# What Qt's title bar looks like: 30 pixels high, its maximize button 18 pixels wide, 31 to 49 pixels left of the
# window's right edge.
readonly MAXIMIZE_FROM_RIGHT=40 MAXIMIZE_FROM_TOP=15

export XDG_RUNTIME_DIR=$XS_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XS_DIR/home"
readonly SOCKET=wayland-quillmar
# Smaller than the X screen, larger than the window with its title bar.
readonly WESTON_WIDTH=1024 WESTON_HEIGHT=768

# Every line Quillmar prints, the Wayland requests and events that libwayland logs among them.
app_log() { cat "$XS_DIR/quillmar.log"; }
count_in_log() { app_log | grep -c -F -- "$1" || true; }

# Weston's own account of a window, by title: WL_LEFT, WL_TOP, WL_RIGHT (the right edge, outside the window), and
# the place and size of the part that the window declares opaque, which Qt makes its content without the title bar:
# WL_CONTENT_LEFT, WL_CONTENT_TOP, WL_CONTENT ("900x600").
wl_find_window() {
    local graph
    graph=$(WAYLAND_DISPLAY=$SOCKET timeout 5 weston-debug scene-graph 2>/dev/null) || return 1
    local found
    found=$(awk -v title="top-level window '$1' of quillmar" '
        index($0, title) { inside = 1; next }
        inside && /position:/ { gsub(/[(),]/, " "); print "WL_LEFT=" $2, "WL_TOP=" $3, "WL_RIGHT=" $5 }
        inside && /opaque:/ {
            gsub(/[][(),:]/, " ")
            print "WL_CONTENT_LEFT=" $2, "WL_CONTENT_TOP=" $3, "WL_CONTENT=" ($5 - $2) "x" ($6 - $3)
        }
        inside && (/View [0-9]+ \(/ || /^$/) { exit }' <<<"$graph")
    [[ $found == *WL_CONTENT=* ]] || return 1
    eval "$found"
}

wl_window_shown() { wl_find_window "$1"; }
wl_window_gone() { ! wl_find_window "$1"; }

# Waits until the window is up and its content has the given size.
wl_wait_for_size() {
    local title=$1 size=$2
    wl_content_is() { wl_find_window "$title" && [ "$WL_CONTENT" = "$size" ]; }
    xs_wait_until "window \"$title\" of $size" wl_content_is
}

# Once for each maximize asked: Qt's request, the compositor's answer, the request to be restored and the
# compositor's acknowledged answer to that. A program that Weston disconnects gets no further than the first.
maximize_handled() {
    local times=$1
    [ "$(count_in_log 'set_maximized()')" -ge "$times" ] && [ "$(count_in_log 'unset_maximized()')" -ge "$times" ] &&
        app_log | awk '/unset_maximized\(\)/ { acked = 0 } /ack_configure\(/ { acked = 1 } END { exit !acked }'
}

# Weston's X11 back end takes the pointer's place from the X server when the pointer enters Weston's window, and
# follows its moves from there; so each click comes in from outside that window, which is smaller than the screen,
# once Quillmar has been told that the pointer is over its window.
pointer_entries() { app_log | grep -c 'wl_pointer[@#][0-9]*\.enter(' || true; }
wl_click() {
    local before
    before=$(pointer_entries)
    xdotool mousemove $((WESTON_WIDTH + 10)) $((WESTON_HEIGHT + 10)) mousemove "$1" "$2"
    pointer_entered() { [ "$(pointer_entries)" -gt "$before" ]; }
    xs_wait_until "the pointer over Quillmar's window" pointer_entered
    xdotool click 1
}

click_maximize() {
    local title=$1 x=$((WL_RIGHT - MAXIMIZE_FROM_RIGHT)) y=$((WL_TOP + MAXIMIZE_FROM_TOP))
    xs_say "Clicking the maximize button of \"$title\" at $x,$y"
    wl_click "$x" "$y"
}

xs_start_xserver
xs_say "Starting Weston on the X server's display"
HOME=$XS_DIR/home weston --backend=x11-backend.so --use-pixman --no-config --socket=$SOCKET \
    --width=$WESTON_WIDTH --height=$WESTON_HEIGHT --idle-time=0 --debug >"$XS_DIR/weston.log" 2>&1 &
WESTON_PID=$!
weston_ready() {
    kill -0 "$WESTON_PID" 2>/dev/null || {
        cat "$XS_DIR/weston.log" >&2
        xs_fail "Weston exited"
    }
    WAYLAND_DISPLAY=$SOCKET timeout 5 weston-debug scene-graph 2>/dev/null | grep -q 'panel for output'
}
# Its panel up: Weston places a window below the panel once the panel is there, and a window placed before it has its
# title bar under the panel, out of the pointer's reach.
xs_wait_until "Weston and its panel" weston_ready
# Weston's X window lies at the origin of the X screen, so X and Weston share their coordinates.

xs_say "Starting $binary on Wayland alone"
env -u DISPLAY HOME="$XS_DIR/home" XDG_CONFIG_HOME="$XS_DIR/home/.config" XDG_CACHE_HOME="$XS_DIR/home/.cache" \
    XDG_DATA_HOME="$XS_DIR/home/.local/share" WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$binary" >"$XS_DIR/quillmar.log" 2>&1 &
XS_APP_PID=$!
wl_wait_for_size Quillmar 900x600
xs_say "Window at $WL_LEFT,$WL_TOP, its content $WL_CONTENT"
app_log | grep -q -F 'set_app_id("quillmar")' || xs_fail "the window does not carry the app id quillmar"

click_maximize Quillmar
xs_wait_until "maximize and restore of the main window" maximize_handled 1
wl_wait_for_size Quillmar 900x600
xs_say "The main window is back at $WL_LEFT,$WL_TOP, $WL_CONTENT"

xs_say "Clicking Start"
wl_click $((WL_CONTENT_LEFT + START_X)) $((WL_CONTENT_TOP + START_Y))
xs_wait_until "Confirmation box" wl_window_shown Confirmation
box_size=$WL_CONTENT
xs_say "Confirmation box at $WL_LEFT,$WL_TOP, its content $box_size"

click_maximize Confirmation
xs_wait_until "maximize and restore of the Confirmation box" maximize_handled 2
wl_wait_for_size Confirmation "$box_size"

xs_say "Answering the confirmation with Escape"
xdotool key Escape
xs_wait_until "closing of the Confirmation box" wl_window_gone Confirmation
wl_find_window Quillmar || xs_fail "the main window is gone"
[ "$WL_CONTENT" = 900x600 ] || xs_fail "the main window is $WL_CONTENT, not 900x600"
kill -0 "$XS_APP_PID" 2>/dev/null || xs_fail "Quillmar exited"
xs_say "PASS: both windows maximized and restored, the main window still 900x600, the program still running"
