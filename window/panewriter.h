#pragma once

#include "logsink.h"

#include <QString>
#include <QTextCursor>

class QPlainTextEdit;

// Fills the pane with a run's lines as plain text, in the order they come, and shows their end when done. The text
// goes in by the slice: a slice holds many lines and is given up once the pane holds it.
class PaneWriter : public LogSink
{
public:
    // Empties the pane.
    explicit PaneWriter(QPlainTextEdit *pane);
    PaneWriter(const PaneWriter &) = delete;
    PaneWriter &operator=(const PaneWriter &) = delete;

    void appendLine(const QString &line) override;
    // Puts in what is left and shows the last line.
    void finish();

private:
    void insertSlice();

    QPlainTextEdit *m_pane;
    QTextCursor m_cursor;
    QString m_slice;
    bool m_scrollBarSettled = false;
};
