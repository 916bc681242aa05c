// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placeholder.h"

#include "samefile.h"
#include "systemerror.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace placeholder {

namespace {

constexpr std::string_view prefix = "Quillmar placeholder for \"";
constexpr std::string_view suffix =
    "\"\nQuillmar was moving that file here when it was stopped, before the move was done: the file is still where "
    "it was, and this one holds none of its data. The next sort of that folder uses this name for it, or lists this "
    "file; it may also be deleted.\n";
// A file name has at most 255 bytes.
constexpr std::size_t longestContent = prefix.size() + 255 + suffix.size();

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(std::size_t(written));
    }
    return true;
}

std::chrono::nanoseconds nanoseconds(const timespec &time)
{
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// A regular file of a size that a placeholder can have.
bool hasPlaceholderSize(const struct stat &status)
{
    return S_ISREG(status.st_mode) && std::size_t(status.st_size) > prefix.size() + suffix.size() &&
           std::size_t(status.st_size) <= longestContent;
}

} // namespace

std::string contentFor(std::string_view name)
{
    std::string content(prefix);
    content += name;
    content += suffix;
    return content;
}

std::optional<struct stat> make(const OpenFolder &folder, const std::string &newName, std::string_view name,
                                const std::string &from)
{
    // Exclusive creation refuses any entry at the name, a dangling link or, where letter case does not count, the
    // same name in other case.
    const int fd = ::openat(folder.fd(), newName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        throwFilesystemError("cannot create the new name", from, folder.pathOf(newName), lastError());
    }
    // What it says is written at once: from here on, a stopped run leaves a file that tells whose place it holds.
    struct stat status = {};
    const bool made = writeAll(fd, contentFor(name)) && ::fstat(fd, &status) == 0;
    const std::error_code error = lastError();
    ::close(fd);
    if (!made) {
        ::unlinkat(folder.fd(), newName.c_str(), 0); // made a moment ago, and not what it has to be
        throwFilesystemError("cannot create the new name", from, folder.pathOf(newName), error);
    }
    return status;
}

std::optional<Found> find(const OpenFolder &folder, const std::string &name, const struct stat &status)
{
    if (!hasPlaceholderSize(status))
        return std::nullopt;
    // Another user may swap a FIFO or a device in after that look: it is opened without waiting for a writer, and
    // never read.
    const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content(longestContent, '\0');
    struct stat opened = {};
    ssize_t length = -1;
    if (::fstat(fd, &opened) == 0 && hasPlaceholderSize(opened) && isSameFile(opened, status)) {
        while ((length = ::pread(fd, content.data(), content.size(), 0)) < 0 && errno == EINTR) {
        }
    }
    ::close(fd);
    if (length != opened.st_size)
        return std::nullopt;
    content.resize(std::size_t(length));
    if (!content.starts_with(prefix) || !content.ends_with(suffix))
        return std::nullopt;
    std::string owner = content.substr(prefix.size(), content.size() - prefix.size() - suffix.size());
    if (owner.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return Found{std::move(owner), status};
}

bool isStill(const OpenFolder &folder, const std::string &name, const struct stat &status, bool fresh)
{
    // A share's FUSE driver answers from what it saw a moment ago, while another client may have put its own file
    // at the name on the server since.
    struct statx look = {};
    const int sync = fresh ? AT_STATX_FORCE_SYNC : AT_STATX_SYNC_AS_STAT;
    if (::statx(folder.fd(), name.c_str(), AT_SYMLINK_NOFOLLOW | sync, STATX_BASIC_STATS, &look) != 0 ||
        !S_ISREG(look.stx_mode))
        return false;
    struct stat now = {};
    now.st_mode = look.stx_mode;
    now.st_dev = makedev(look.stx_dev_major, look.stx_dev_minor);
    now.st_ino = look.stx_ino;
    now.st_size = off_t(look.stx_size);
    now.st_mtim = {look.stx_mtime.tv_sec, look.stx_mtime.tv_nsec};
    if (isSameFile(now, status))
        return true;
    // gvfs numbers a file anew after a failed rename, and samba writes the time of a file written through gvfs once
    // more when gvfs closes it, after the close has returned: there its size, its text and a time at most a few
    // seconds later tell it.
    const auto sinceMade = nanoseconds(now.st_mtim) - nanoseconds(status.st_mtim);
    return now.st_dev == status.st_dev && now.st_size == status.st_size && sinceMade >= std::chrono::seconds(0) &&
           sinceMade <= std::chrono::seconds(3) && find(folder, name, now);
}

} // namespace placeholder
