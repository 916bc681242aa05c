// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sortwalk.h"

#include "downloads.h"
#include "folderentries.h"
#include "runlog.h"

#include <exception>
#include <string_view>

namespace {

bool isOwnName(std::string_view name)
{
    return name == "." || name == "..";
}

} // namespace

SortWalk::SortWalk(const OpenFolder &chosen, RunLog &log, SortRules &rules)
    : m_run(chosen, log), m_log(log), m_rules(rules), m_thread([this](const std::stop_token &stop) { walk(stop); })
{}

void SortWalk::walk(const std::stop_token &stop)
{
    try {
        const downloads::InProgress inProgress = readNames(stop);
        if (!stop.stop_requested())
            sortEntries(inProgress, stop);
    } catch (const std::exception &error) {
        m_log.unreadable(error);
    }
    m_run.removeEmptyFolders();
    m_log.close();
}

downloads::InProgress SortWalk::readNames(const std::stop_token &stop)
{
    downloads::InProgress inProgress;
    int names = 0;
    for (FolderEntries entries(m_run.folder()); const auto name = entries.next();) {
        if (stop.stop_requested()) {
            m_progress.stopped = true;
            break;
        }
        inProgress.note(name->name);
        m_log.noteName(name->name);
        names += isOwnName(name->name) ? 0 : 1;
        m_progress.steps.fetch_add(1, std::memory_order_relaxed);
    }
    m_progress.total.store(names, std::memory_order_relaxed);
    return inProgress;
}

void SortWalk::sortEntries(const downloads::InProgress &inProgress, const std::stop_token &stop)
{
    FolderEntries entries(m_run.folder());
    for (;;) {
        if (stop.stop_requested()) {
            m_progress.stopped = true;
            return;
        }
        const auto entry = entries.next();
        if (!entry)
            return;
        if (isOwnName(entry->name))
            continue;
        m_progress.steps.fetch_add(1, std::memory_order_relaxed);
        m_progress.done.fetch_add(1, std::memory_order_relaxed);
        const std::string name(entry->name);
        if (m_rules.passesOver(name))
            continue;
        try {
            if (!entries.isRegularFile(*entry))
                continue;
            m_progress.considered.fetch_add(1, std::memory_order_relaxed);
            if (m_rules.staysInPlace(name) || inProgress.contains(name))
                continue;
            m_rules.sort(name, m_run);
        } catch (const std::exception &error) {
            m_log.failed(name, error);
        }
    }
}
