// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <cstddef>
#include <string_view>

// The longest name that the file system of a folder takes, as fpathconf(_PC_NAME_MAX) tells it, counted as that file
// system counts: in bytes, or in UTF-16 characters on the file systems that come from Windows (FAT, exFAT, NTFS,
// SMB). Through gvfs, whose own figure says nothing of the share behind it, 255 bytes. A name longer than that is
// never asked for: some drivers lose the file when they refuse a name, others refuse it as they refuse a call they
// do not offer.
class NameLimit
{
public:
    explicit NameLimit(const OpenFolder &folder);

    bool takes(std::string_view name) const;

private:
    // Nothing known: every name is left to the file system.
    std::size_t m_longest = 0;
    bool m_countsCharacters = false;
};
