// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Which folder a path leads to and when its names last changed: a folder whose stamp is still the same holds the
// same names, since making, removing or renaming an entry changes its modification time.
struct FolderStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    friend bool operator==(const FolderStamp &, const FolderStamp &) = default;
};

// The stamp of the folder at path, following links. Throws std::filesystem::filesystem_error.
FolderStamp stampOf(const std::string &path);

struct Subfolders
{
    // As the folder was before its names were read, so that a change while they are read shows in the next stamp.
    // None while its last change is less than two seconds old: a file system's clock (FAT's counts in two seconds)
    // may give a change made a moment later the same time.
    std::optional<FolderStamp> stamp;
    // In the order the file system gives them, "." and ".." left out.
    std::vector<std::string> names;
};

// The folders in the folder at path, and the links in it that lead to folders. An entry whose type cannot be learnt
// (a link loop, say) is left out. Throws std::filesystem::filesystem_error when the folder cannot be opened or read.
Subfolders readSubfolders(const std::string &path);
