#pragma once

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>

#include <exception>
#include <string>
#include <utility>

// The pane's text is built during a run and shown when it ends, each line a paragraph of its own.
inline void appendLine(QString &text, const QString &line)
{
    text += u'\n';
    text += line;
}

// The one line for a file that stays where it was, whatever step of its move failed.
inline QString moveErrorLine(const std::string &filepath, const std::exception &error)
{
    return QCoreApplication::translate("MainWindow", "Error moving file %1: %2")
        .arg(QString::fromStdString(filepath), QString::fromUtf8(error.what()));
}

// Replaces what the pane shows with the run's text, as plain text, and shows its end. The text goes in from its
// end, a slice at a time, and gives up each slice once the pane holds it: a long log never exists twice.
inline void fillPane(QPlainTextEdit *pane, QString &&text)
{
    constexpr qsizetype sliceLength = qsizetype(1) << 20;
    pane->clear();
    // Nothing in a read-only pane is undone; each slice would otherwise leave an undo step.
    pane->setUndoRedoEnabled(false);
    QTextCursor cursor(pane->document());
    bool first = true;
    while (!text.isEmpty()) {
        // A slice starts after a line break, so that it ends where the text already in the pane begins.
        const qsizetype from = text.size() <= sliceLength ? 0 : text.lastIndexOf(u'\n', text.size() - sliceLength) + 1;
        cursor.setPosition(0);
        cursor.insertText(text.sliced(from));
        text.truncate(from);
        text.squeeze();
        // The scroll bar shows up in a queued call, and the narrower pane then lays out every line anew, which
        // costs a few hundred bytes a line. Shown while the pane holds one slice, it is there for the rest.
        if (std::exchange(first, false))
            QCoreApplication::sendPostedEvents(pane, QEvent::MetaCall);
    }
    cursor.movePosition(QTextCursor::End);
    pane->setTextCursor(cursor);
    QScrollBar *scrollBar = pane->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
}
