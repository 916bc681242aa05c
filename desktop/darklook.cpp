// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "darklook.h"

#include <QAbstractItemView>
#include <QColor>
#include <QScrollBar>
#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace {

// The handle grows lighter under the mouse and while it is dragged; its margin keeps it off the groove's edges.
const QString scrollBarSheet = uR"(
QScrollBar { background: #303438; border: none; margin: 0; }
QScrollBar:vertical { width: 14px; }
QScrollBar:horizontal { height: 14px; }
QScrollBar::handle { background: #a3a9af; border-radius: 4px; margin: 3px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: #c8ccd0; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)"_s;

} // namespace

void giveFieldLook(QAbstractItemView &list)
{
    // The list's own sheet reaches its scroll bars too.
    list.setStyleSheet(u"QListView { background: #303438; color: white; border: 1px solid gray; }"
                       u" QListView::item { padding: 2px 4px; }"
                       u" QListView::item:selected { background: %1; color: black; }"_s.arg(QColor(focusBlue).name()) +
                       scrollBarSheet);
}

void giveDarkScrollBars(QAbstractScrollArea &area)
{
    for (QScrollBar *bar : {area.verticalScrollBar(), area.horizontalScrollBar()})
        bar->setStyleSheet(scrollBarSheet);
}
