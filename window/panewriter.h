// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logsink.h"

#include <QString>
#include <QTextCursor>

#include <chrono>
#include <optional>

class QPlainTextEdit;

// Fills the pane with a run's lines as plain text, in the order they come. The text goes in by the slice, each
// holding what came since the last: at most a few times a second, so that the window's thread spends its time on
// the run's lines rather than on laying out and drawing the pane. As a terminal does, the pane follows the end while
// its end is in view, and stays where the user scrolled otherwise.
class PaneWriter : public LogSink
{
public:
    // Empties the pane.
    explicit PaneWriter(QPlainTextEdit *pane);
    PaneWriter(const PaneWriter &) = delete;
    PaneWriter &operator=(const PaneWriter &) = delete;

    void appendLine(const QString &line) override;
    // Puts in the lines that came since the last time, when it is due.
    void showLinesSoFar();
    // Puts in what is left; where the pane follows the end, it shows the last line with the caret after it.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    void insertSlice();
    void settleScrollBarOnce();
    // Brings the end into view where the view showed it before the last slices came.
    void showEndWhereFollowed();
    void letGoOfLinesAbove();

    QPlainTextEdit *m_pane;
    QTextCursor m_cursor;
    QString m_slice;
    qsizetype m_inserted = 0;
    Clock::time_point m_shownAt;
    // Whether the view showed the end before the slices put in since it was last brought there.
    std::optional<bool> m_followsEnd;
    // The lines in view when the window last drew the pane, the first and the last.
    int m_drawnFrom = 0;
    int m_drawnTo = 0;
    bool m_scrollBarSettled = false;
};
