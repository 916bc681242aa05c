// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expectedtables.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

std::string folded(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

} // namespace

std::vector<std::string> extensionsOf(const ExpectedCategory &category)
{
    std::istringstream words{std::string(category.extensions)};
    std::vector<std::string> extensions;
    for (std::string extension; words >> extension;)
        extensions.push_back(extension);
    return extensions;
}

std::optional<std::string_view> expectedCategoryOf(std::string_view extension)
{
    static const std::map<std::string, std::string_view> byFoldedExtension = [] {
        std::map<std::string, std::string_view> table;
        for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
            for (const std::string &known : extensionsOf(category))
                table.emplace(folded(known), category.name);
        }
        return table;
    }();
    const auto found = byFoldedExtension.find(folded(extension));
    return found == byFoldedExtension.end() ? std::nullopt : std::optional(found->second);
}
