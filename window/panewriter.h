// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logsink.h"

#include <QString>
#include <QTextCursor>

class QPlainTextEdit;

// Fills the pane with a run's lines as plain text, in the order they come, with their end in view. The text goes in by
// the slice: a slice holds many lines, or those that came since the window last drew, and is given up once the pane
// holds it.
class PaneWriter : public LogSink
{
public:
    // Empties the pane.
    explicit PaneWriter(QPlainTextEdit *pane);
    PaneWriter(const PaneWriter &) = delete;
    PaneWriter &operator=(const PaneWriter &) = delete;

    void appendLine(const QString &line) override;
    // Puts in the lines so far, for the window to draw them with the last one in view.
    void showLinesSoFar();
    // Puts in what is left, with the last line in view and the caret after it.
    void finish();

private:
    void insertSlice();
    void settleScrollBarOnce();

    QPlainTextEdit *m_pane;
    QTextCursor m_cursor;
    QString m_slice;
    qsizetype m_inserted = 0;
    // The lines in view when the window last drew the pane, the first and the last.
    int m_drawnFrom = 0;
    int m_drawnTo = 0;
    bool m_scrollBarSettled = false;
};
