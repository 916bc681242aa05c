// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "categories.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Known extensions, period included and written as the table has them, to the category they belong to.
extern const std::unordered_map<std::string, std::string> CATEGORIES;
// One switch per category: true leaves the category's files where they are.
extern std::map<std::string, bool> FileCategory;
// Extensions of shell start-up and key files that are never moved.
extern const std::vector<std::string> CRITICAL_FILES;
// Extensions of folder settings files that are counted but never moved.
extern const std::vector<std::string> EXCEPTIONS;

// Files without an extension: a category with a switch, but no extension of its own.
inline const std::string PLAIN_FILES(nameOf(Category::PlainFiles));
// Folder for extensions the table does not know; not a category.
inline const std::string UNCATEGORIZED = "Uncategorized";

// The category of an extension whose ASCII letters match a key of CATEGORIES in any case; nullptr when there is none.
const std::string *categoryOf(std::string_view extension);
