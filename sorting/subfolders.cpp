// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "subfolders.h"

#include "folderentries.h"
#include "openfolder.h"
#include "systemerror.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace {

FolderStamp stampFrom(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

bool changedLately(const struct stat &status)
{
    using namespace std::chrono;
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return seconds(now.tv_sec - status.st_mtim.tv_sec) + nanoseconds(now.tv_nsec - status.st_mtim.tv_nsec) < seconds(2);
}

} // namespace

FolderStamp stampOf(const std::string &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        throwFilesystemError("cannot get the folder's status", path, lastError());
    return stampFrom(status);
}

Subfolders readSubfolders(const std::string &path)
{
    const OpenFolder folder = OpenFolder::open(path);
    struct stat status = {};
    if (::fstat(folder.fd(), &status) != 0)
        throwFilesystemError("cannot get the folder's status", path, lastError());
    Subfolders read{changedLately(status) ? std::nullopt : std::optional(stampFrom(status)), {}};
    for (FolderEntries entries(folder); const auto entry = entries.next();) {
        if (entry->name == "." || entry->name == "..")
            continue;
        try {
            if (entries.isFolder(*entry))
                read.names.emplace_back(entry->name);
        } catch (const std::filesystem::filesystem_error &) {
        }
    }
    return read;
}
