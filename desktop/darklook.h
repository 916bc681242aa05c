// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRgb>

class QAbstractItemView;
class QAbstractScrollArea;

// The light blue of the ring round the keyboard's focus and of the entry chosen in a list: at least 5:1 against each
// of the window's dark greys, and apart from its white text and grey borders.
inline constexpr QRgb focusBlue = 0x66b2ff;

// A list that opens below a field of the window in the field's own dark look: its background and border, white
// names, the chosen entry in the focus ring's blue, and the dark scroll bars below.
void giveFieldLook(QAbstractItemView &list);

// The dark window's own scroll bars, whatever the desktop's palette: a light grey handle, 5:1 against a groove of
// the field's grey, without arrow buttons, as GNOME draws them. The desktop's style would draw them in its palette,
// light grey under a light theme.
void giveDarkScrollBars(QAbstractScrollArea &area);
