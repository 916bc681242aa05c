// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>

class QStatusBar;

// How far a run is, in the window's status bar: the moving thread counts the names it has gone through, and the
// window's thread shows the count a few times a second, once the run has lasted a moment, so that a short run shows
// nothing at all.
class RunProgress
{
public:
    explicit RunProgress(QStatusBar &bar) : m_bar(bar) {}
    RunProgress(const RunProgress &) = delete;
    RunProgress &operator=(const RunProgress &) = delete;

    // On the moving thread: the names the run read first, then one more gone through.
    void setTotal(int names) { m_total.store(names, std::memory_order_relaxed); }
    void advance() { m_done.fetch_add(1, std::memory_order_relaxed); }

    // On the window's thread: renews the status bar when it is due.
    void show();
    void clear();

private:
    using Clock = std::chrono::steady_clock;

    QStatusBar &m_bar;
    std::atomic<int> m_total = -1;
    std::atomic<int> m_done = 0;
    const Clock::time_point m_start = Clock::now();
    Clock::time_point m_shownAt;
};
