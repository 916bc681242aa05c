// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Ui {
class MainWindow;
}

// Checks or unchecks the window's nine boxes under "Exceptions", in the order of the categories. Each box that
// changes emits toggled, and so sets its switch, before the next one is set.
void setCategoryBoxes(Ui::MainWindow &ui, bool checked);
