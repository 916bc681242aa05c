// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class MainWindow;

namespace Ui {
class MainWindow;
}

// What the keyboard and screen readers need that the form, drawn for the mouse, leaves out: a path of Tab stops in
// the order the window reads, with the first focus in the path field; Enter there and on Start doing what a click on
// Start does; the log pane read with the caret; names that speech can say; a visible mark of the focus. Nothing the
// mouse sees changes but that mark, and the form keeps every property its own set-up gives it.
void setUpAccessibility(MainWindow &window, const Ui::MainWindow &form);

// Has a screen reader say the pane's last line, the one that closes a run, wherever the focus is, without moving it.
void announceClosingLine(const Ui::MainWindow &form);
