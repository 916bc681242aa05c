// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panewriter.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

// The first slice is more than the pane can show, however its lines break.
constexpr qsizetype firstSliceLength = qsizetype(1) << 14;
constexpr qsizetype sliceLength = qsizetype(1) << 20;
// Four times a second: the pane keeps up with the run, and laying out and drawing its last page costs the run little.
constexpr auto shownEvery = std::chrono::milliseconds(250);

// Once the pane holds more than it shows, its scroll bar comes in a queued call, and the narrower pane lays out
// anew every line it holds. Qt then also renews its record of the widest line, over every line, when it next lays
// out the one it had taken for it. Each costs a few hundred bytes a line of the log, so both are taken here, while
// the pane holds little.
void settleScrollBar(QPlainTextEdit *pane)
{
    QCoreApplication::sendPostedEvents(pane, QEvent::MetaCall);
    const auto *layout = qobject_cast<QPlainTextDocumentLayout *>(pane->document()->documentLayout());
    for (QTextBlock block = pane->document()->firstBlock(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
}

} // namespace

PaneWriter::PaneWriter(QPlainTextEdit *pane) : m_pane(pane)
{
    pane->clear();
    // Nothing in a read-only pane is undone; each slice would otherwise leave an undo step.
    pane->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(pane->document());
}

void PaneWriter::appendLine(const QString &line)
{
    if (!m_slice.isEmpty() || !m_cursor.atStart())
        m_slice += u'\n';
    m_slice += line;
    if (m_slice.size() >= (m_scrollBarSettled ? sliceLength : firstSliceLength))
        insertSlice();
}

void PaneWriter::insertSlice()
{
    // Whether the view shows the end is known only before the text grows.
    if (!m_followsEnd) {
        const QScrollBar *scrollBar = m_pane->verticalScrollBar();
        m_followsEnd = scrollBar->value() == scrollBar->maximum();
    }
    m_cursor.movePosition(QTextCursor::End);
    m_cursor.insertText(m_slice);
    m_inserted += m_slice.size();
    m_slice.clear();
    if (m_inserted >= firstSliceLength)
        settleScrollBarOnce();
}

void PaneWriter::settleScrollBarOnce()
{
    if (!m_scrollBarSettled) {
        settleScrollBar(m_pane);
        m_scrollBarSettled = true;
    }
}

void PaneWriter::showEndWhereFollowed()
{
    if (m_followsEnd.value_or(true)) {
        QScrollBar *scrollBar = m_pane->verticalScrollBar();
        scrollBar->setValue(scrollBar->maximum());
    }
    m_followsEnd.reset();
}

void PaneWriter::showLinesSoFar()
{
    const Clock::time_point now = Clock::now();
    if (m_slice.isEmpty() || now - m_shownAt < shownEvery)
        return;
    m_shownAt = now;
    insertSlice();
    showEndWhereFollowed();
    letGoOfLinesAbove();
}

void PaneWriter::letGoOfLinesAbove()
{
    // A line that was drawn keeps its layout, some kilobytes, after it has scrolled out of view. Drawn as they come,
    // a million lines would keep tens of thousands: those drawn last time and now above the view are let go.
    const int top = m_pane->cursorForPosition(QPoint(0, 0)).blockNumber();
    for (QTextBlock block = m_pane->document()->findBlockByNumber(m_drawnFrom);
         block.isValid() && block.blockNumber() <= m_drawnTo && block.blockNumber() < top; block = block.next())
        block.clearLayout();
    m_drawnFrom = top;
    m_drawnTo = m_pane->cursorForPosition(m_pane->viewport()->rect().bottomLeft()).blockNumber();
}

void PaneWriter::finish()
{
    if (!m_slice.isEmpty())
        insertSlice();
    settleScrollBarOnce();
    m_slice.squeeze();
    // A selection the user made keeps its place, and so does the view the user scrolled.
    if (m_followsEnd.value_or(true) && !m_pane->textCursor().hasSelection()) {
        m_cursor.movePosition(QTextCursor::End);
        m_pane->setTextCursor(m_cursor);
    }
    showEndWhereFollowed();
}
