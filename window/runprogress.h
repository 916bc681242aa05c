// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

class QStatusBar;
struct WalkProgress;

// How far a run is, in the window's status bar, renewed a few times a second once the run has lasted a moment, so
// that a short run shows nothing at all: "Sorting: 41,000 of 100,000 files", or, while the folder gives no answer,
// "Waiting for /media/share/Downloads…". Empty again when it goes.
class RunProgress
{
public:
    // folder: as the user reads it.
    RunProgress(QStatusBar &bar, QString folder);
    ~RunProgress();
    RunProgress(const RunProgress &) = delete;
    RunProgress &operator=(const RunProgress &) = delete;

    // While the folder is looked at, before the walk: only whether it answers.
    void showLookingAt();
    // During the walk.
    void show(const WalkProgress &walk);

private:
    using Clock = std::chrono::steady_clock;
    bool isDue(Clock::time_point now);

    QStatusBar &m_bar;
    const QString m_folder;
    const Clock::time_point m_start = Clock::now();
    Clock::time_point m_shownAt;
    unsigned m_steps = 0;
    Clock::time_point m_steppedAt = m_start;
};
