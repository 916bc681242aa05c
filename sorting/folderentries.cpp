// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderentries.h"

#include "systemerror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reading position of its own, so that each reading starts at the folder's first entry.
DIR *openReading(const OpenFolder &folder)
{
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        const std::error_code error = lastError();
        if (fd >= 0)
            ::close(fd);
        throwFilesystemError("cannot read the folder", folder.path(), error);
    }
    return dir;
}

} // namespace

FolderEntries::FolderEntries(const OpenFolder &folder) : m_folder(folder), m_dir(openReading(folder), &::closedir) {}

std::optional<FolderEntries::Entry> FolderEntries::next()
{
    errno = 0; // readdir tells its end from an error only by errno
    const dirent *entry = ::readdir(m_dir.get());
    if (!entry) {
        if (errno != 0)
            throwFilesystemError("cannot read the folder", m_folder.path(), lastError());
        return std::nullopt;
    }
    return Entry{entry->d_name, entry->d_type};
}

bool FolderEntries::isRegularFile(const Entry &entry) const
{
    return typeOf(entry) == S_IFREG;
}

bool FolderEntries::isFolder(const Entry &entry) const
{
    return typeOf(entry) == S_IFDIR;
}

mode_t FolderEntries::typeOf(const Entry &entry) const
{
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
        return DTTOIF(entry.type);
    struct stat status = {};
    if (::fstatat(m_folder.fd(), entry.name.data(), &status, 0) == 0)
        return status.st_mode & S_IFMT;
    // A dangling link, or an entry gone since the listing.
    if (errno == ENOENT)
        return 0;
    throwFilesystemError("cannot get the file's type", m_folder.pathOf(entry.name), lastError());
}
