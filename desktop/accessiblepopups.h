// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// A screen reader finds what a program shows among the program's windows, its application's children; Qt leaves
// popups out of them (a completer's list, a menu), although each popup names the application as its parent, and so
// a screen reader meets the popup's entries only when one takes the focus, in nothing it can find or name. This
// offers the popup among the windows while it shows, and tells that it came and went.
void offerToScreenReaders(QWidget &popup);
