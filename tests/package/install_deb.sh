#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package with apt as a user would, starts the installed program until its window shows in Xvfb, and
# removes the package again, then checks that nothing of it is left. All of it happens in a copy-on-write view of
# this system whose changes stay in memory: the system itself never changes. check_deb.sh runs this in a mount and
# process namespace of its own, so that the view, and whatever runs in it, goes when the script ends.
# Usage: install_deb.sh DEB WORKDIR
set -euo pipefail
# shellcheck source=../e2e/xsession.sh
source "$(dirname "$0")/../e2e/xsession.sh"

deb=$1
work=$2
XS_DIR=$work/session/x

mkdir -p "$work"
finish() {
    xs_stop
    umount -R -l "$work" 2>/dev/null || true
}
trap finish EXIT
mount -t tmpfs -o mode=755 quillmar-install "$work"
mkdir "$work/changes" "$work/overlay" "$work/system" "$work/session" "$XS_DIR"
mount -t overlay -o "lowerdir=/,upperdir=$work/changes,workdir=$work/overlay" quillmar-install "$work/system"
system=$work/system
mount -t proc proc "$system/proc"
mount --rbind /dev "$system/dev"
mount --rbind /sys "$system/sys"
# The session folder is the same path inside the view as outside, for the X server's cookie and the program's home.
mkdir -p "$system$work/session"
mount --bind "$work/session" "$system$work/session"
cp "$deb" "$work/session/"
package=$work/session/$(basename "$deb")

in_system() {
    chroot "$system" /usr/bin/env DEBIAN_FRONTEND=noninteractive "$@"
}
# Runs apt or dpkg in the view and shows their output only when they fail.
in_system_quietly() {
    local log=$work/session/apt.log
    if ! in_system "$@" >"$log" 2>&1 </dev/null; then
        cat "$log" >&2
        xs_fail "$* failed"
    fi
}

# man-db's rebuild of its index of every manual page, three seconds on each install and removal, is the system's
# housekeeping, not the package's: the view goes without it, as man-db's own setting allows.
rm -f "$system/var/lib/man-db/auto-update"

# Which of the package's paths the system has before: a removal leaves exactly these.
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); if ($6 != "/") print $6 }')
there() {
    local path
    for path in "${paths[@]}"; do
        [ ! -e "$system$path" ] || printf '%s\n' "$path"
    done
}
before=$(there)

xs_say "Installing $(basename "$deb") with apt"
in_system_quietly apt-get install -y "$package"
# shellcheck disable=SC2016 # dpkg-query's own field
[ "$(in_system dpkg-query -W -f='${db:Status-Abbrev}' quillmar)" = "ii " ] || xs_fail "apt did not install quillmar"
[ "$(there)" = "$(printf '%s\n' "${paths[@]}")" ] || xs_fail "the installation lacks some of the package's files"

printf '#!/bin/sh\nexec chroot %q /usr/bin/quillmar "$@"\n' "$system" >"$work/session/quillmar"
chmod +x "$work/session/quillmar"
xs_start_xserver
xs_start_quillmar "$work/session/quillmar"
xs_say "The installed program shows its window"
# The program finds its installed icon in the theme by name: the window manager gets every installed size, where the
# copy built into the program has one.
icons=$(xs_window_icons "$XS_WINDOW" | sort -n | paste -sd ' ')
[ "$icons" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ] ||
    xs_fail "the installed program's window has icons of \"$icons\", not the installed sizes from 16x16 to 256x256"
xs_say "Its window shows the installed icon"
xs_stop

xs_say "Removing the package with apt"
in_system_quietly apt-get remove -y quillmar
# shellcheck disable=SC2016
status=$(in_system dpkg-query -W -f='${db:Status-Abbrev}' quillmar 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || xs_fail "quillmar is \"$status\" after its removal, not gone"
after=$(there)
if [ "$after" != "$before" ]; then
    diff -u <(printf '%s\n' "$before") <(printf '%s\n' "$after") >&2 || true
    xs_fail "the removal left paths of the package behind (- before the installation, + after the removal)"
fi
audit=$(in_system dpkg --audit)
[ -z "$audit" ] || xs_fail "dpkg --audit after the removal: $audit"
xs_say "PASS: installed, started and removed; nothing of the package is left"
