// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighttext.h"

#include <QApplication>
#include <QPalette>

void useLightText()
{
    // A copy of the desktop's palette: every other colour stays the desktop's, and disabled text keeps its dimmed one.
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::white);
    }
    QApplication::setPalette(palette);
}
