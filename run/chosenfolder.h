// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

// The folder that the field's text names, looked at once, before the run asks anything more: every call here may
// wait for the file system, so a run makes it on a thread of its own (see offthread.h).
struct ChosenFolder
{
    // What the text names, as the lines show it; empty when it can name no local folder.
    std::string path;
    // A folder, links followed.
    bool isDirectory = false;
    // The very folder the program runs in, however the text writes it: through ~, quotes, a trailing '/', "." or a
    // link.
    bool isCurrentFolder = false;
    // Held open from now on, so that the run sorts the folder that was looked at; else why it could not be opened.
    std::optional<OpenFolder> folder;
    std::optional<std::filesystem::filesystem_error> openError;

    static ChosenFolder lookAt(const QString &text);
};
