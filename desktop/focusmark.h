// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFocusFrame>

class QPaintEvent;

// A ring around the window's control that has the keyboard focus, shown once the keyboard has moved the focus in the
// window, as the desktop style shows its own focus frames. The form's style sheets leave the path field, the pane
// and the header links without any mark of focus, and the rest with a faint one; this ring lies over the window's
// widgets, outside the control, and lets every click through.
class FocusMark : public QFocusFrame
{
    Q_OBJECT

public:
    explicit FocusMark(QWidget &window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
};
