// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files.h"

#include <QString>

#include <filesystem>
#include <string>

// A folder to sort, inside a temporary directory of the test's own.
class Fixture
{
public:
    Fixture();

    bool isValid() const { return std::filesystem::is_directory(m_dir); }
    const std::filesystem::path &dir() const { return m_dir; }
    QString path() const { return QString::fromStdString(m_dir.string()); }
    // The path of a name inside the folder, as the run writes it in its lines.
    QString pathOf(const std::string &relative) const;

    // Creates a file holding content, with the folders on its way.
    void write(const std::string &relative, const std::string &content) const;
    std::string read(const std::string &relative) const;
    bool isFile(const std::string &relative) const;

private:
    TemporaryFolder m_temp;
    std::filesystem::path m_dir;
};
