// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "destinationfolders.h"
#include "noreplacemove.h"
#include "openfolder.h"

#include <string>

class RunLog;

// The moves of one run: its chosen folder, held open from start to end, the destination folders made below it, the
// way its file system moves a file without replacing anything, and the log that every outcome goes to. It lives on
// the thread that moves the files and outlives the writing of the log, whose lines point at its folders.
class SortRun
{
public:
    SortRun(const OpenFolder &chosen, RunLog &log);
    SortRun(const SortRun &) = delete;
    SortRun &operator=(const SortRun &) = delete;

    const OpenFolder &folder() const { return m_folder; }
    RunLog &log() { return m_log; }

    // The folder at categoryPath ("Documents/Pdf") below the chosen one, made with the folders on its way when
    // missing. Throws std::filesystem::filesystem_error when a part of it cannot be made or is no folder.
    const OpenFolder &destinationFolder(const std::string &categoryPath);
    // Moves the file name of the chosen folder into to, under its own name or the first free numbered one, and notes
    // the outcome, whatever it is.
    void moveFile(const std::string &name, const OpenFolder &to);
    // Takes away the folders this run made that nothing went into. Called once no file moves any more.
    void removeEmptyFolders() { m_destinations.removeEmptyFolders(); }

private:
    const OpenFolder &m_folder;
    DestinationFolders m_destinations;
    NoReplaceMove m_mover;
    RunLog &m_log;
};
