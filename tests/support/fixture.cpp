// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"

Fixture::Fixture() : m_dir(m_temp.path() / "Downloads")
{
    std::filesystem::create_directory(m_dir);
}

QString Fixture::pathOf(const std::string &relative) const
{
    return QString::fromStdString((m_dir / relative).string());
}

void Fixture::write(const std::string &relative, const std::string &content) const
{
    const std::filesystem::path file = m_dir / relative;
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, content);
}

std::string Fixture::read(const std::string &relative) const
{
    return readFile(m_dir / relative);
}

bool Fixture::isFile(const std::string &relative) const
{
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(m_dir / relative));
}
