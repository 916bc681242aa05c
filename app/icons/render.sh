#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders quillmar.svg to the bitmap sizes that menus, software centres and window managers use, into SIZExSIZE/.
# The bitmaps are kept beside the drawing, so that the build needs no SVG renderer; run this after changing it.
# Needs rsvg-convert, from Debian's librsvg2-bin.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/quillmar.png" quillmar.svg
done
