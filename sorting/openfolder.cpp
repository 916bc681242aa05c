#include "openfolder.h"

#include "systemerror.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

OpenFolder OpenFolder::open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::filesystem::filesystem_error("cannot open the folder", path, lastError());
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
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string pathIn(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

OpenFolder OpenFolder::child(const std::string &name, const std::string &reportedPath, bool &made) const
{
    const auto fail = [&](std::error_code error) -> OpenFolder {
        throw std::filesystem::filesystem_error("cannot create directories", reportedPath, error);
    };
    made = ::mkdirat(m_fd, name.c_str(), 0777) == 0;
    if (!made && errno != EEXIST)
        return fail(lastError());
    // O_NOFOLLOW: a link where the folder should be would lead the files out of the chosen folder.
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        return {fd, m_path + '/' + name};
    const std::error_code error = lastError();
    struct stat status = {};
    const bool isLink = ::fstatat(m_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
    return fail(isLink ? linkInTheWay() : error);
}
