// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace Ui {
class MainWindow;
}

// Names that speech can say, where the form shows a symbol, a word cut by one, or nothing; the form keeps every
// property its own set-up gives it.
void setUpScreenReader(const Ui::MainWindow &form);

// Has a screen reader say the pane's last line, the one that closes a run, without moving the focus. Called just
// before the focus comes back to focusedAfterwards, where it was when the run began.
void announceClosingLine(const Ui::MainWindow &form, QWidget &focusedAfterwards);
