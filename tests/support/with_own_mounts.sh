#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a mount and process namespace of its own: when it ends, however it ends, the kernel takes its FUSE
# drivers and their mounts down with it. Its mounts stay inside: the namespace's mounts are made private, or, where
# "/" is no mount point of its own (a chroot), the temporary folder the test mounts in is.
# With --network, for a test that serves shares on 127.0.0.1, in a network namespace of its own too, whose only
# network is its loopback, and with a /run of its own: its servers take their usual ports whatever runs on the
# machine, reach nothing beyond it, and keep their sockets and locks (the portmapper's) to themselves.
# Usage: with_own_mounts.sh [--network] TEST [ARGUMENT...]
network=
if [ "${1:-}" = --network ]; then
    network=--net
    shift
fi
# shellcheck disable=SC2016,SC2086 # the inner shell expands them; $network is no word at all without --network
exec unshare --mount --propagation unchanged --pid --fork --kill-child $network -- sh -c '
    temp=${TMPDIR:-/tmp}
    private() { mount --make-rprivate / 2>/dev/null || { mount --bind "$1" "$1" && mount --make-rprivate "$1"; }; }
    private "$temp" || exit 1
    if [ -n "$1" ]; then
        { private /run && mount -t tmpfs -o mode=755 tmpfs /run && ip link set lo up; } || exit 1
    fi
    shift
    exec "$@"' sh "$network" "$@"
