// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <system_error>

// The error of the system call that failed last, from errno.
std::error_code lastError();

// A symbolic link stands where the run needs a folder of its own. Links are never followed there: one could lead the
// files out of the chosen folder.
std::error_code linkInTheWay();

// Throws std::filesystem::filesystem_error about the step that failed on path, as the file's line shows it.
[[noreturn]] void throwFilesystemError(const std::string &step, const std::string &path, std::error_code error);
// The same about a file and the new name it was going to.
[[noreturn]] void throwFilesystemError(const std::string &step, const std::string &path, const std::string &newPath,
                                       std::error_code error);
// A folder that belongs neither to the user running the program nor to the chosen folder's owner stands where the
// run needs one: its owner could rename it elsewhere, with every file moved into it.
std::error_code folderOfAnotherUser();
// A folder of the run, let go for a while, is no longer the same folder at its name.
std::error_code folderReplaced();
