// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// The file that holds a free name for a file being moved on a file system whose rename would replace what it finds.
// It says what it is and whose place it holds, so that a move stopped before its rename leaves nothing that can be
// mistaken for a file of the user's: the next run takes it over for that file, or reports it.
namespace placeholder {

// What the placeholder for the file name holds.
std::string contentFor(std::string_view name);

// Makes the placeholder for the file name at newName in folder, only while newName is free. Returns its status, or
// nothing when the name is taken; throws std::filesystem::filesystem_error about from and the new name otherwise.
std::optional<struct stat> make(const OpenFolder &folder, const std::string &newName, std::string_view name,
                                const std::string &from);

// The name of the file whose place the entry at name in folder holds, when it is a placeholder of this program's,
// and its status; status is the entry's, as just taken.
struct Found
{
    std::string owner;
    struct stat status;
};
std::optional<Found> find(const OpenFolder &folder, const std::string &name, const struct stat &status);

// True while the entry at name in folder is still the placeholder described by status; where fresh, as the file
// system itself tells it, past what a share's FUSE driver saw a moment ago.
bool isStill(const OpenFolder &folder, const std::string &name, const struct stat &status, bool fresh);

} // namespace placeholder
