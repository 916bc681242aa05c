// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <dirent.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/types.h>

// The names in an open folder, read once in the order the file system gives them, each with the type the listing
// tells, so that most need no status query.
class FolderEntries
{
public:
    // Throws std::filesystem::filesystem_error when the folder cannot be read.
    explicit FolderEntries(const OpenFolder &folder);

    struct Entry
    {
        // Valid until the next call of next().
        std::string_view name;
        unsigned char type;
    };
    // The next entry, "." and ".." included; nothing at the end. Throws std::filesystem::filesystem_error when the
    // folder cannot be read further.
    std::optional<Entry> next();
    // Whether the entry is a regular file or a link to one. Asks the file system only for a link or an entry whose
    // type the listing does not tell; throws std::filesystem::filesystem_error when that fails (a link loop, say).
    bool isRegularFile(const Entry &entry) const;
    // Whether the entry is a folder or a link to one, learnt the same way.
    bool isFolder(const Entry &entry) const;

private:
    // The entry's type as a stat's mode tells it (S_IFREG, S_IFDIR, ...), of what a link leads to; 0 for a dangling
    // link or an entry gone since the listing.
    mode_t typeOf(const Entry &entry) const;

    const OpenFolder &m_folder;
    std::unique_ptr<DIR, int (*)(DIR *)> m_dir;
};
