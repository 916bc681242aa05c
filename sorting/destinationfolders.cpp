// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "destinationfolders.h"

#include "systemerror.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Half the open-files limit, so that the moves and the rest of the program keep descriptors of their own; two at
// least, a folder and the one it is made in.
std::size_t heldAtMost()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;
    return std::max<std::size_t>(2, limit.rlim_cur / 2);
}

} // namespace

DestinationFolders::DestinationFolders(const OpenFolder &base)
    : m_base(base), m_runner(::geteuid()), m_owner(m_runner), m_group(::getegid()), m_heldAtMost(heldAtMost())
{
    if (struct stat status = {}; ::fstat(base.fd(), &status) == 0) {
        m_owner = status.st_uid;
        m_group = status.st_gid;
    }
}

const OpenFolder &DestinationFolders::folder(const std::string &categoryPath)
{
    if (const auto known = m_folders.find(categoryPath); known != m_folders.end() && known->second.fd() >= 0) {
        m_held.splice(m_held.end(), m_held, known->second.held);
        return known->second;
    }
    Folder &folder = node(categoryPath);
    open(folder, pathBelow(m_base.path(), categoryPath));
    return folder;
}

DestinationFolders::Folder &DestinationFolders::node(const std::string &categoryPath)
{
    if (const auto known = m_folders.find(categoryPath); known != m_folders.end())
        return known->second;
    const std::size_t slash = categoryPath.rfind('/');
    Folder *parent = slash == std::string::npos ? nullptr : &node(categoryPath.substr(0, slash));
    std::string name = categoryPath.substr(slash + 1);
    std::string path = pathBelow(parent ? parent->path() : m_base.path(), name);
    return m_folders.try_emplace(categoryPath, parent, std::move(name), std::move(path)).first->second;
}

void DestinationFolders::open(Folder &folder, const std::string &reported)
{
    if (folder.fd() >= 0) {
        m_held.splice(m_held.end(), m_held, folder.held);
        return;
    }
    if (folder.parent)
        open(*folder.parent, reported);
    const int in = folder.parent ? folder.parent->fd() : m_base.fd();
    if (!folder.identity) {
        if (::mkdirat(in, folder.name.c_str(), 0777) == 0) {
            // Noted at once: should its opening fail, the folder is still this run's to remove.
            if (!folder.made)
                m_made.push_back(&folder);
            folder.made = true;
        } else if (errno != EEXIST) {
            throwFilesystemError("cannot create directories", reported, lastError());
        }
    }
    const int fd = openIn(in, folder.name, folder.parent);
    if (fd < 0) {
        const std::error_code error = lastError();
        struct stat status = {};
        if (::fstatat(in, folder.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
            throwFilesystemError("cannot create directories", reported, linkInTheWay());
        throwFilesystemError(error == std::errc::not_a_directory ? "cannot create directories"
                                                                 : "cannot open the folder",
                             reported, error);
    }
    adopt(folder, fd, reported);
}

void DestinationFolders::adopt(Folder &folder, int fd, const std::string &reported)
{
    const auto refuse = [&](const char *step, std::error_code error) {
        ::close(fd);
        throwFilesystemError(step, reported, error);
    };
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        refuse("cannot open the folder", lastError());
    const Identity identity{status.st_dev, status.st_ino};
    if (folder.identity && *folder.identity != identity)
        refuse("cannot open the folder", folderReplaced());
    if (!folder.identity) {
        if (status.st_uid != m_runner && status.st_uid != m_owner)
            refuse("cannot create directories", folderOfAnotherUser());
        if (folder.made && m_runner == 0 && status.st_uid != m_owner) {
            // Root's folder in another user's folder goes to that user, who can then tidy it as if he had made it.
            // A file system that keeps no owners refuses, and the folder stays root's, which is safe as well.
            [[maybe_unused]] const int given = ::fchown(fd, m_owner, m_group);
        }
        folder.identity = identity;
    }
    folder.hold(fd);
    folder.held = m_held.insert(m_held.end(), &folder);
}

int DestinationFolders::openIn(int in, const std::string &name, const Folder *keep)
{
    while (m_held.size() >= m_heldAtMost)
        letGoOfOldest();
    for (;;) {
        // O_NOFOLLOW: a link where the folder should be would lead the files out of the chosen folder.
        const int fd = ::openat(in, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The rest of the program may hold more than its half of the limit.
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || m_held.empty() || m_held.front() == keep)
            return fd;
        letGoOfOldest();
    }
}

void DestinationFolders::letGoOfOldest()
{
    Folder *oldest = m_held.front();
    m_held.pop_front();
    oldest->release();
}

void DestinationFolders::removeEmptyFolders()
{
    // Removes nothing but an empty folder, and only while its name still holds the folder this run made.
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made) {
        const Folder &folder = **made;
        int in = m_base.fd();
        if (folder.parent) {
            try {
                open(*folder.parent, folder.parent->path());
            } catch (const std::exception &) {
                continue;
            }
            in = folder.parent->fd();
        }
        struct stat status = {};
        if (folder.identity && (::fstatat(in, folder.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                                *folder.identity != Identity{status.st_dev, status.st_ino}))
            continue;
        ::unlinkat(in, folder.name.c_str(), AT_REMOVEDIR);
    }
    m_made.clear();
}
