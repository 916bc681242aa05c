// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The nine categories, in the order of the switch table and of the boxes that "All" sets.
enum class Category {
    Documents,
    Images,
    Audios,
    Videos,
    ProgrammingLanguages,
    SystemFiles,
    PlainFiles,
    Executables,
    Shortcuts,
};

// The name of each category's switch and of its top-level folder, in the order above: the one place they are named.
inline constexpr std::array<std::string_view, 9> CATEGORY_NAMES{
    "Documents",    "Images",      "Audios",      "Videos",    "Programming-Languages",
    "System-Files", "Plain-Files", "Executables", "Shortcuts",
};

constexpr std::string_view nameOf(Category category)
{
    return CATEGORY_NAMES[static_cast<std::size_t>(category)];
}
