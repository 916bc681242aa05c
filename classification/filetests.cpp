// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetests.h"

#include "asciicase.h"
#include "tables.h"

#include <algorithm>
#include <vector>

namespace filetests {

std::string_view fileNameOf(std::string_view path)
{
    return path.substr(path.find_last_of('/') + 1);
}

std::string_view extensionOf(std::string_view path)
{
    const std::string_view name = fileNameOf(path);
    if (name == "..")
        return {};
    const std::size_t period = name.find_last_of('.');
    if (period == std::string_view::npos || period == 0)
        return {};
    return name.substr(period);
}

static bool isListed(const std::vector<std::string> &list, std::string_view extension)
{
    return !extension.empty() && std::find(list.begin(), list.end(), extension) != list.end();
}

bool isHidden(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

bool isCritical(std::string_view name)
{
    return isListed(CRITICAL_FILES, extensionOf(name));
}

bool isException(std::string_view name)
{
    return isListed(EXCEPTIONS, extensionOf(name));
}

bool isPlain(std::string_view path)
{
    return extensionOf(path).empty();
}

bool isExcluded(std::string_view name)
{
    const std::string *category = categoryOf(extensionOf(name));
    return category && FileCategory[*category];
}

std::string categoryPath(std::string_view name)
{
    const std::string_view extension = extensionOf(name);
    if (extension.empty())
        return PLAIN_FILES;
    const std::string *category = categoryOf(extension);
    if (!category)
        return UNCATEGORIZED;

    std::string folder(extension.substr(1));
    std::transform(folder.begin(), folder.end(), folder.begin(), asciiLower);
    folder.front() = asciiUpper(folder.front());
    return *category + '/' + folder;
}

} // namespace filetests
