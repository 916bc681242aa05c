// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class MainWindow;

namespace Ui {
class MainWindow;
}

// What the keyboard needs that the form, drawn for the mouse, leaves out: a path of Tab stops in the order the window
// reads, with the first focus in the path field and the buttons that do nothing left out; Enter there and on Start
// doing what a click on Start does; answers to the confirmations given by a key pressed for them; the log pane read
// with the caret; a visible mark of the focus. Nothing the mouse sees changes but that mark.
void setUpKeyboard(MainWindow &window, const Ui::MainWindow &form);
