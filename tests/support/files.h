// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>

// A file's whole content, byte for byte; empty when it cannot be read.
std::string readFile(const std::filesystem::path &path);
// Creates or truncates the file and writes content into it.
void writeFile(const std::filesystem::path &path, const std::string &content);

// A fresh folder of the test's own under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
