// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "noreplacemove.h"

#include "filesystemtype.h"
#include "namelimit.h"
#include "placeholder.h"
#include "samefile.h"
#include "systemerror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The file system does not offer the call at all; any other error is about this file.
bool isUnsupported(const std::error_code &error)
{
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::not_supported;
}

// Where fresh, asked of the file system itself, past what a share's FUSE driver saw a moment ago: other clients
// change a share behind it. Elsewhere the driver's own answer is the file system's, and a look costs no round trip.
bool exists(const OpenFolder &folder, const std::string &name, bool fresh)
{
    struct statx status = {};
    const int sync = fresh ? AT_STATX_FORCE_SYNC : AT_STATX_SYNC_AS_STAT;
    return ::statx(folder.fd(), name.c_str(), AT_SYMLINK_NOFOLLOW | sync, STATX_TYPE, &status) == 0;
}

// A failed step may still have taken the old name away: a driver may remove it before it refuses the new one. The
// line then says where the file is, never that it stayed. A placeholder made for the file and still at the new name
// is not the file.
[[noreturn]] void fail(std::string step, const OpenFolder &from, const std::string &name, const OpenFolder &to,
                       const std::string &newName, std::error_code error, const struct stat *placeholder = nullptr)
{
    if (!exists(from, name, true)) {
        const bool atNewName = placeholder
                                   ? !placeholder::isStill(to, newName, *placeholder, true) && exists(to, newName, true)
                                   : exists(to, newName, true);
        step += atNewName ? ", and the file is now at the new name" : ", and the file is at neither name";
    }
    throwFilesystemError(step, from.pathOf(name), to.pathOf(newName), error);
}

// Where the file system alone vouches for a move made in steps, a move is only reported once the new name holds
// the file and the old one is gone.
void confirm(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName,
             bool fresh)
{
    if (!exists(to, newName, fresh) || exists(from, name, fresh))
        fail("the file system reported the move done, but the new name does not hold the file", from, name, to, newName,
             std::make_error_code(std::errc::io_error));
}

} // namespace

NoReplaceMove NoReplaceMove::forFolder(const OpenFolder &folder)
{
    const std::string type = fileSystemTypeOf(folder.fd());
    if (type == "fuse.fusefat")
        return NoReplaceMove(Method::CheckThenRename);
    // gvfs takes the rename that refuses a taken name, but looks and then renames, while its exclusive creation is
    // the server's own: another client's file made in between would be replaced.
    if (type == gvfsType) {
        NoReplaceMove share(Method::Placeholder);
        share.m_shared = true;
        return share;
    }
    return NoReplaceMove(Method::Rename);
}

bool NoReplaceMove::move(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                         const std::string &newName)
{
    switch (m_method) {
    case Method::Rename:
        if (const std::optional<bool> renamed = rename(from, name, to, newName))
            return *renamed;
        m_method = Method::Link;
        return link(from, name, to, newName);
    case Method::Link:
        return link(from, name, to, newName);
    case Method::Placeholder:
        return placeholder(from, name, to, newName);
    case Method::RenameThatRefuses:
        return plainRename(from, name, to, newName);
    case Method::CheckThenRename:
        return !exists(to, newName, m_shared) && plainRename(from, name, to, newName);
    }
    return false;
}

std::optional<bool> NoReplaceMove::rename(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                                          const std::string &newName)
{
    if (::renameat2(from.fd(), name.c_str(), to.fd(), newName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const std::error_code error = lastError();
    if (error == std::errc::file_exists)
        return false;
    // FUSE answers EINVAL, whatever the file system below; a share answers so too for a name longer than it takes,
    // which says nothing about the call.
    if (!isUnsupported(error) || !NameLimit(to).takes(newName))
        fail("cannot rename", from, name, to, newName, error);
    return std::nullopt;
}

bool NoReplaceMove::link(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                         const std::string &newName)
{
    if (::linkat(from.fd(), name.c_str(), to.fd(), newName.c_str(), 0) != 0) {
        const std::error_code error = lastError();
        if (error == std::errc::file_exists)
            return false;
        // FAT, exFAT and SMB refuse hard links with EPERM.
        if ((error != std::errc::operation_not_permitted && !isUnsupported(error)) || !NameLimit(to).takes(newName))
            fail("cannot link", from, name, to, newName, error);
        m_method = Method::Placeholder;
        return placeholder(from, name, to, newName);
    }
    if (::unlinkat(from.fd(), name.c_str(), 0) == 0) {
        confirm(from, name, to, newName, m_shared);
        return true;
    }
    const std::error_code error = lastError();
    // The new name goes only while it is still a second name of the same file: whatever took its place stays.
    struct stat source = {};
    struct stat target = {};
    if (::fstatat(from.fd(), name.c_str(), &source, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstatat(to.fd(), newName.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(source, target) &&
        ::unlinkat(to.fd(), newName.c_str(), 0) != 0)
        fail("cannot remove the old name, so the file now has both names", from, name, to, newName, error);
    fail("cannot remove the old name", from, name, to, newName, error);
}

bool NoReplaceMove::placeholder(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                                const std::string &newName)
{
    const std::optional<struct stat> made = placeholder::make(to, newName, name, from.pathOf(name));
    return made && moveOntoPlaceholder(from, name, to, newName, *made);
}

bool NoReplaceMove::moveOntoPlaceholder(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                                        const std::string &newName, const struct stat &placeholder)
{
    // Only the placeholder as it was made may be replaced or removed.
    if (!placeholder::isStill(to, newName, placeholder, m_shared))
        return false;
    if (m_method != Method::RenameThatRefuses && m_method != Method::CheckThenRename) {
        if (::renameat(from.fd(), name.c_str(), to.fd(), newName.c_str()) == 0) {
            confirm(from, name, to, newName, m_shared);
            return true;
        }
        const std::error_code error = lastError();
        const bool stays = placeholder::isStill(to, newName, placeholder, true);
        // A share's rename over a file may remove that file first, and then refuse the name that another client
        // took meanwhile: the name is taken, and the file still at its own.
        if (error == std::errc::file_exists && !stays && exists(from, name, true))
            return false;
        if (error != std::errc::file_exists || !stays || m_shared) {
            if (stays && ::unlinkat(to.fd(), newName.c_str(), 0) != 0)
                fail("cannot rename, and the placeholder made for it stays", from, name, to, newName, error,
                     &placeholder);
            fail("cannot rename", from, name, to, newName, error);
        }
        // This rename refuses any taken name, its own placeholder included: it cannot replace anything.
        m_method = Method::RenameThatRefuses;
    }
    // A rename onto a taken name is refused here, or damages the volume: the placeholder goes first.
    if (::unlinkat(to.fd(), newName.c_str(), 0) != 0)
        fail("cannot remove the placeholder", from, name, to, newName, lastError(), &placeholder);
    return plainRename(from, name, to, newName);
}

bool NoReplaceMove::moveEntry(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                              const std::string &newName)
{
    if (m_method == Method::Rename) {
        if (const std::optional<bool> renamed = rename(from, name, to, newName))
            return *renamed;
        m_method = Method::Link;
    }
    // Every other way ends in one rename; in place of the hard link, a placeholder holds the new name.
    return m_method == Method::Link ? placeholder(from, name, to, newName) : move(from, name, to, newName);
}

bool NoReplaceMove::plainRename(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                                const std::string &newName)
{
    if (::renameat(from.fd(), name.c_str(), to.fd(), newName.c_str()) == 0) {
        confirm(from, name, to, newName, m_shared);
        return true;
    }
    const std::error_code error = lastError();
    if (error == std::errc::file_exists)
        return false;
    fail("cannot rename", from, name, to, newName, error);
}
