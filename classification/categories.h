#pragma once

#include <algorithm>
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

struct CategoryBox
{
    // The name of the category's switch and of its top-level folder.
    std::string_view category;
    // The object name of its box under "Exceptions".
    std::string_view box;
};

// The one place where the categories are named.
inline constexpr std::array<CategoryBox, 9> CATEGORY_BOXES{{
    {"Documents", "Documents"},
    {"Images", "Images"},
    {"Audios", "Audios"},
    {"Videos", "Videos"},
    {"Programming-Languages", "Codes"},
    {"System-Files", "SystemFiles"},
    {"Plain-Files", "PlainFiles"},
    {"Executables", "Executables"},
    {"Shortcuts", "Shortcuts"},
}};

constexpr std::string_view nameOf(Category category)
{
    return CATEGORY_BOXES[static_cast<std::size_t>(category)].category;
}

// The category whose switch the box of that object name drives; empty for any other object.
constexpr std::string_view categoryOfBox(std::string_view box)
{
    const auto *found = std::find_if(CATEGORY_BOXES.begin(), CATEGORY_BOXES.end(),
                                     [box](const CategoryBox &entry) { return entry.box == box; });
    return found == CATEGORY_BOXES.end() ? std::string_view() : found->category;
}
