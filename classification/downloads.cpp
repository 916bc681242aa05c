// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "downloads.h"

#include "filetests.h"

#include <algorithm>
#include <array>

namespace downloads {

namespace {

// Firefox and others (.part, .partial), Chromium, Safari, Opera, qBittorrent, µTorrent, aria2, WinSCP.
constexpr std::array<std::string_view, 9> temporaryExtensions = {
    ".part", ".partial", ".crdownload", ".download", ".opdownload", ".!qB", ".!ut", ".aria2", ".filepart"};

// The extensions whose file stands beside the one it will become, or names it.
constexpr std::array<std::string_view, 2> companionExtensions = {".part", ".aria2"};

} // namespace

bool isTemporaryName(std::string_view name)
{
    const std::string_view extension = filetests::extensionOf(name);
    return std::find(temporaryExtensions.begin(), temporaryExtensions.end(), extension) != temporaryExtensions.end();
}

void InProgress::note(std::string_view path)
{
    const std::string_view name = filetests::fileNameOf(path);
    const std::string_view extension = filetests::extensionOf(name);
    if (std::find(companionExtensions.begin(), companionExtensions.end(), extension) != companionExtensions.end())
        m_companions.emplace(name.substr(0, name.size() - extension.size()));
}

bool InProgress::contains(std::string_view name) const
{
    return isTemporaryName(name) || (!m_companions.empty() && m_companions.contains(name));
}

} // namespace downloads
