// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logsink.h"

#include <QString>
#include <QStringList>

// A run's lines as a list, where the window would put them into its pane.
class LineList : public LogSink
{
public:
    void appendLine(const QString &line) override { lines.append(line); }
    QStringList lines;
};
