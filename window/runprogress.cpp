// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runprogress.h"

#include "sortwalk.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace {

// A run shorter than this shows no progress, so that the status bar does not flicker.
constexpr auto firstShownAfter = std::chrono::milliseconds(500);
constexpr auto renewedEvery = std::chrono::milliseconds(200);
// A folder that has given nothing for this long is waited for, as a share whose server went away.
constexpr auto waitingAfter = std::chrono::seconds(1);

QString waitingFor(const QString &folder)
{
    return QCoreApplication::translate("SortRun", "Waiting for %1…").arg(folder);
}

} // namespace

RunProgress::RunProgress(QStatusBar &bar, QString folder) : m_bar(bar), m_folder(std::move(folder)) {}

RunProgress::~RunProgress()
{
    m_bar.clearMessage();
}

bool RunProgress::isDue(Clock::time_point now)
{
    if (now - m_start < firstShownAfter || now - m_shownAt < renewedEvery)
        return false;
    m_shownAt = now;
    return true;
}

void RunProgress::showLookingAt()
{
    const Clock::time_point now = Clock::now();
    if (now - m_start >= waitingAfter && isDue(now))
        m_bar.showMessage(waitingFor(m_folder));
}

void RunProgress::show(const WalkProgress &walk)
{
    const Clock::time_point now = Clock::now();
    if (const unsigned steps = walk.steps.load(std::memory_order_relaxed); steps != m_steps) {
        m_steps = steps;
        m_steppedAt = now;
    }
    if (!isDue(now))
        return;
    const int total = walk.total.load(std::memory_order_relaxed);
    if (now - m_steppedAt >= waitingAfter) {
        m_bar.showMessage(waitingFor(m_folder));
    } else if (total < 0) {
        m_bar.clearMessage();
    } else {
        // Names that appear during the walk, such as the folders it makes, may be listed too.
        const int done = std::min(walk.done.load(std::memory_order_relaxed), total);
        const QLocale locale;
        m_bar.showMessage(QCoreApplication::translate("SortRun", "Sorting: %1 of %2 files")
                              .arg(locale.toString(done), locale.toString(total)));
    }
}
