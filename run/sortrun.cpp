// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sortrun.h"

#include "freename.h"
#include "runlog.h"

#include <utility>

SortRun::SortRun(const OpenFolder &chosen, RunLog &log)
    : m_folder(chosen), m_destinations(chosen), m_mover(NoReplaceMove::forFolder(chosen)), m_log(log)
{}

const OpenFolder &SortRun::destinationFolder(const std::string &categoryPath)
{
    return m_destinations.folder(categoryPath);
}

void SortRun::moveFile(const std::string &name, const OpenFolder &to)
{
    try {
        FreeNameMove moved = moveToFreeName(m_mover, m_folder, name, to);
        for (const Stray &stray : moved.strays)
            m_log.stray(stray);
        m_log.moved(name, to, std::move(moved.newName));
    } catch (const std::exception &error) {
        m_log.failed(name, error);
    }
}
