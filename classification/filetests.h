// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// What decides, from a file's name and the category switches, whether a file of the chosen folder moves and where to.
namespace filetests {

// The path's last component: everything after its last '/'.
std::string_view fileNameOf(std::string_view path);
// From the last period of the path's last component to its end, in the name's own case; empty when there is none.
// A period in first position does not count; "notes." has the extension ".".
std::string_view extensionOf(std::string_view path);

bool isHidden(std::string_view name);
bool isCritical(std::string_view name);
bool isException(std::string_view name);
bool isPlain(std::string_view path);
// True when the switch of the name's category holds the file back.
bool isExcluded(std::string_view name);
// The sub-folder a file goes to: "Documents/Pdf", "Plain-Files" or "Uncategorized".
std::string categoryPath(std::string_view name);

} // namespace filetests
