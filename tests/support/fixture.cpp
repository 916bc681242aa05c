#include "fixture.h"

#include <fstream>

Fixture::Fixture() : m_dir(std::filesystem::path(m_temp.path().toStdString()) / "Downloads")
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
    std::ofstream(file, std::ios::binary) << content;
}

std::string Fixture::read(const std::string &relative) const
{
    std::ifstream in(m_dir / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Fixture::isFile(const std::string &relative) const
{
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(m_dir / relative));
}
