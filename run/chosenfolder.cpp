// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chosenfolder.h"

#include "folderpath.h"

#include <sys/stat.h>

ChosenFolder ChosenFolder::lookAt(const QString &text)
{
    ChosenFolder chosen;
    chosen.path = meantFolder(text).value_or(std::string());
    struct stat status = {};
    if (chosen.path.empty() || ::stat(chosen.path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return chosen;
    chosen.isDirectory = true;
    struct stat current = {};
    chosen.isCurrentFolder =
        ::stat(".", &current) == 0 && current.st_dev == status.st_dev && current.st_ino == status.st_ino;
    try {
        chosen.folder.emplace(OpenFolder::open(chosen.path));
    } catch (const std::filesystem::filesystem_error &error) {
        chosen.openError.emplace(error);
    }
    return chosen;
}
