#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a mount and process namespace of its own: when it ends, however it ends, the kernel takes its FUSE
# drivers and their mounts down with it. Its mounts stay inside: the namespace's mounts are made private, or, where
# "/" is no mount point of its own (a chroot), the temporary folder the test mounts in is.
# Usage: with_own_mounts.sh TEST [ARGUMENT...]
# shellcheck disable=SC2016 # the inner shell expands them
exec unshare --mount --propagation unchanged --pid --fork --kill-child -- sh -c '
    temp=${TMPDIR:-/tmp}
    mount --make-rprivate / 2>/dev/null || { mount --bind "$temp" "$temp" && mount --make-rprivate "$temp"; } || exit 1
    exec "$@"' sh "$@"
