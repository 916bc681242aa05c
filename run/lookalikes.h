// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class OpenFolder;

// Names that would look alike in the log, though shownName writes them differently: names whose characters compose to
// the same ones, or that differ in variation selectors or in the kind of their spaces, such as "café" typed on Linux
// and written by a Mac. Of such names only one that is not already in that shared form (composed, without selectors,
// with plain spaces) is shown apart, so that the other reads as it is. The two classes below take the two places where
// such names meet: among the names of the chosen folder, and where a moved file's new name joins those that its
// destination folder already holds.
//
// Each look is kept as a hash of four bytes, since a folder may hold a million names. Two looks that share a hash by
// chance only show a name apart that need not be.

// The names of the chosen folder.
class LookAlikes
{
public:
    // Every name of the folder, before settle.
    void note(std::string_view name);
    // After the last name.
    void settle();
    bool showsApart(std::string_view name) const;

private:
    // Until settle.
    std::vector<std::uint32_t> m_looks;
    // Sorted: the looks of more than one name.
    std::vector<std::uint32_t> m_shared;
};

// The names that the folders files move into already hold, which may be a million from earlier runs. A folder is read
// once in a run, the first time a name that is not in the shared form moves into it; the names this run moves into it
// later are the chosen folder's, numbered at most, which LookAlikes compares. A later file that takes over a name that
// was there when the folder was read, its own placeholder, may be shown apart though it need not be.
class DestinationLookAlikes
{
public:
    // Whether newName, which a file has just moved to in folder, is shown apart: not in the shared form while the
    // folder holds another name that looks the same, or cannot be read to tell. Reads the folder on the first call
    // that needs it, so it is called on the thread that moves the files, while folder is open.
    bool showsApart(const OpenFolder &folder, std::string_view newName);

private:
    // Sorted: the looks of the names each folder held when it was read, but the name that had just moved in;
    // nothing for a folder that could not be read.
    std::unordered_map<const OpenFolder *, std::optional<std::vector<std::uint32_t>>> m_folders;
};
