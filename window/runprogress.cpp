// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runprogress.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStatusBar>

#include <algorithm>

namespace {

// A run shorter than this shows no progress, so that the status bar does not flicker.
constexpr auto firstShownAfter = std::chrono::milliseconds(500);
constexpr auto renewedEvery = std::chrono::milliseconds(250);

} // namespace

void RunProgress::show()
{
    const int total = m_total.load(std::memory_order_relaxed);
    const Clock::time_point now = Clock::now();
    if (total < 0 || now - m_start < firstShownAfter || now - m_shownAt < renewedEvery)
        return;
    m_shownAt = now;
    // Names that appear during the walk, such as the folders it makes, may be listed too.
    const int done = std::min(m_done.load(std::memory_order_relaxed), total);
    const QLocale locale;
    m_bar.showMessage(QCoreApplication::translate("MainWindow", "Sorting: %1 of %2 files")
                          .arg(locale.toString(done), locale.toString(total)));
}

void RunProgress::clear()
{
    m_bar.clearMessage();
}
