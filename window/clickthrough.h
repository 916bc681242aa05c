// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QWidget;

// A click outside an open popup closes it and goes on to where it was aimed in the window, so that a click on Start,
// or on a box, does what it says while the path field's list is open. Qt lets that click end at the popup.
class ClickThrough : public QObject
{
public:
    // The popup opens for a widget of the window: the field of the list.
    ClickThrough(QWidget &popup, QWidget &opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_popup;
    QWidget &m_opener;
};
