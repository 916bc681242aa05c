#include "panetext.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

QString moveErrorLine(const std::string &filepath, const std::exception &error)
{
    return QCoreApplication::translate("MainWindow", "Error moving file %1: %2")
        .arg(QString::fromStdString(filepath), QString::fromUtf8(error.what()));
}

// Once the pane holds more than it shows, its scroll bar comes in a queued call, and the narrower pane lays out
// anew every line it holds. Qt then also renews its record of the widest line, over every line, when it next lays
// out the one it had taken for it. Each costs a few hundred bytes a line of the log, so both are taken here, while
// the pane holds little.
static void settleScrollBar(QPlainTextEdit *pane)
{
    QCoreApplication::sendPostedEvents(pane, QEvent::MetaCall);
    const auto *layout = qobject_cast<QPlainTextDocumentLayout *>(pane->document()->documentLayout());
    for (QTextBlock block = pane->document()->firstBlock(); block.isValid(); block = block.next())
        layout->ensureBlockLayout(block);
}

// The text goes in from its end, a slice at a time, and gives up each slice once the pane holds it.
void fillPane(QPlainTextEdit *pane, QString &&text)
{
    // The first slice is more than the pane can show, however its lines break.
    constexpr qsizetype firstSliceLength = qsizetype(1) << 14;
    constexpr qsizetype sliceLength = qsizetype(1) << 20;
    pane->clear();
    // Nothing in a read-only pane is undone; each slice would otherwise leave an undo step.
    pane->setUndoRedoEnabled(false);
    QTextCursor cursor(pane->document());
    for (qsizetype length = firstSliceLength; !text.isEmpty(); length = sliceLength) {
        // A slice starts after a line break, so that it ends where the text already in the pane begins.
        const qsizetype from = text.size() <= length ? 0 : text.lastIndexOf(u'\n', text.size() - length) + 1;
        cursor.setPosition(0);
        cursor.insertText(text.sliced(from));
        text.truncate(from);
        text.squeeze();
        if (length == firstSliceLength && !text.isEmpty())
            settleScrollBar(pane);
    }
    cursor.movePosition(QTextCursor::End);
    pane->setTextCursor(cursor);
    QScrollBar *scrollBar = pane->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}
