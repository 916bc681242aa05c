// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "destinationfolders.h"

#include "asciicase.h"
#include "folderentries.h"
#include "systemerror.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/fsuid.h>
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

// Another owner for the file system's permission checks and for what is made, on this thread while it lives.
class FileSystemOwner
{
public:
    FileSystemOwner(uid_t user, gid_t group)
        : m_groupBefore(gid_t(::setfsgid(group))), m_userBefore(uid_t(::setfsuid(user))),
          // Both calls give the earlier value, whether they change it or not; an invalid one changes nothing.
          m_taken(uid_t(::setfsuid(uid_t(-1))) == user && gid_t(::setfsgid(gid_t(-1))) == group)
    {}
    ~FileSystemOwner()
    {
        ::setfsuid(m_userBefore);
        ::setfsgid(m_groupBefore);
    }
    FileSystemOwner(const FileSystemOwner &) = delete;
    FileSystemOwner &operator=(const FileSystemOwner &) = delete;

    bool isTaken() const { return m_taken; }

private:
    gid_t m_groupBefore;
    uid_t m_userBefore;
    bool m_taken;
};

// name with the case of each ASCII letter turned over.
std::string inOtherCase(std::string name)
{
    for (char &c : name)
        c = asciiLower(c) == c ? asciiUpper(c) : asciiLower(c);
    return name;
}

// The name of the entry that name finds in folder, as it stands there. A file system that finds it by the name in
// other case too may hold it in another: the folder's listing tells. Only ASCII letters differ in the names of
// destination folders.
std::string asItStands(const OpenFolder &folder, const std::string &name)
{
    const std::string other = inOtherCase(name);
    struct stat status = {};
    if (other == name || ::fstatat(folder.fd(), other.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return name;
    std::optional<std::string> found;
    try {
        for (FolderEntries entries(folder); const auto entry = entries.next();) {
            if (entry->name == name)
                return name;
            if (!found && equalsIgnoringAsciiCase(entry->name, name))
                found.emplace(entry->name);
        }
    } catch (const std::filesystem::filesystem_error &) {
        // Unread, the name is shown as asked for.
    }
    return found.value_or(name);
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
    const OpenFolder &in = folder.parent ? static_cast<const OpenFolder &>(*folder.parent) : m_base;
    if (!folder.identity) {
        if (const std::error_code error = make(in.fd(), folder.name); !error) {
            // Noted at once: should its opening fail, the folder is still this run's to remove.
            if (!folder.made)
                m_made.push_back(&folder);
            folder.made = true;
        } else if (error == std::errc::file_exists) {
            folder.name = asItStands(in, folder.name);
        } else {
            throwFilesystemError("cannot create directories", reported, error);
        }
        // The folders it lies in are open by now, and so their paths are as they stand too.
        folder.setPath(pathBelow(in.path(), folder.name));
    }
    const int fd = openIn(in.fd(), folder.name, folder.parent);
    if (fd < 0) {
        const std::error_code error = lastError();
        struct stat status = {};
        if (::fstatat(in.fd(), folder.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
            throwFilesystemError("cannot create directories", reported, linkInTheWay());
        throwFilesystemError(error == std::errc::not_a_directory ? "cannot create directories"
                                                                 : "cannot open the folder",
                             reported, error);
    }
    adopt(folder, fd, reported);
}

std::error_code DestinationFolders::make(int in, const std::string &name) const
{
    // Made as the base's owner, the folder is his from the start, and he can tidy it as if he had made it. It is
    // never given to him afterwards: what is opened at its name a moment later may be a folder of root's that he
    // put there meanwhile. Where he may not make it himself, it is made as root and stays root's, and so it does on
    // a file system that keeps no owners.
    if (m_runner == 0 && m_owner != m_runner) {
        const FileSystemOwner owner(m_owner, m_group);
        if (owner.isTaken()) {
            const std::error_code error = ::mkdirat(in, name.c_str(), 0777) == 0 ? std::error_code() : lastError();
            if (error != std::errc::permission_denied && error != std::errc::operation_not_permitted)
                return error;
        }
    }
    return ::mkdirat(in, name.c_str(), 0777) == 0 ? std::error_code() : lastError();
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
