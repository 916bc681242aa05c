// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

// Files that a browser or download tool is still writing. Moving one breaks the download: the tool's last rename
// finds nothing, and the data is left under its temporary name in another folder.
namespace downloads {

// A temporary name of a download in progress (big.iso.part, setup.exe.crdownload, ...), exact, case included.
bool isTemporaryName(std::string_view name);

// The downloads in progress of one folder, learnt from its names before any file moves: a temporary name, the
// file a ".part" stands beside (big.iso beside big.iso.part) and the file an ".aria2" names (x.iso beside
// x.iso.aria2). Only the names of those companions are kept, not the folder's listing.
class InProgress
{
public:
    // Takes a name of the folder, or its path.
    void note(std::string_view path);
    bool contains(std::string_view name) const;

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> m_companions;
};

} // namespace downloads
