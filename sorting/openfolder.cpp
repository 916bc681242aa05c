// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "openfolder.h"

#include "systemerror.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

OpenFolder OpenFolder::open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwFilesystemError("cannot open the folder", path, lastError());
    return {fd, path};
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
    return *this;
}

OpenFolder::~OpenFolder()
{
    release();
}

void OpenFolder::hold(int fd)
{
    release();
    m_fd = fd;
}

void OpenFolder::release()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

std::string pathIn(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

std::string pathBelow(std::string_view folder, std::string_view relative)
{
    std::string path;
    path.reserve(folder.size() + 1 + relative.size());
    path.append(folder).append(1, '/').append(relative);
    return path;
}
