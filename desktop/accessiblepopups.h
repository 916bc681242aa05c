// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// A screen reader finds what a window shows among the window's parts. Qt leaves a popup out of them, a completer's
// list among others, and Qt 6.4 gives such a list no parent at all: a screen reader meets its entries only when one
// takes the focus, in a list it can neither find nor name. This makes the popup a child of the main window it opens
// over, offers it among the window's parts while it shows, and tells that it came and went. Call it before a screen
// reader has asked about the window.
void offerToScreenReaders(QWidget &popup, QWidget &window);
