// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;

// Where the lines of a run go, one after the other: the window's pane, or a list in a test.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void appendLine(const QString &line) = 0;
};
