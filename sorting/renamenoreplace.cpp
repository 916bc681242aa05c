#include "renamenoreplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

[[noreturn]] void fail(const char *step, const std::string &from, const std::string &to, std::error_code error)
{
    throw std::filesystem::filesystem_error(step, from, to, error);
}

bool isSameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The file system does not offer the call at all; any other error is about this file.
bool isRefused(const std::error_code &error)
{
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::not_supported || error == std::errc::operation_not_permitted;
}

} // namespace

bool renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const std::error_code error = lastError();
    if (error == std::errc::file_exists)
        return false;
    // FUSE answers EINVAL, whatever the file system below; EPERM here is a rule about this file, not the call.
    if (error != std::errc::operation_not_permitted && isRefused(error))
        return moveByLink(from, to);
    fail("cannot rename", from, to, error);
}

bool moveByLink(const std::string &from, const std::string &to)
{
    if (::link(from.c_str(), to.c_str()) != 0) {
        const std::error_code error = lastError();
        if (error == std::errc::file_exists)
            return false;
        // FAT, exFAT and SMB refuse hard links with EPERM.
        if (isRefused(error))
            return moveByPlaceholder(from, to);
        fail("cannot link", from, to, error);
    }
    if (::unlink(from.c_str()) == 0)
        return true;
    const std::error_code error = lastError();
    // The new name goes only while it is still a second name of the same file: whatever took its place stays.
    struct stat source = {};
    struct stat target = {};
    if (::lstat(from.c_str(), &source) == 0 && ::lstat(to.c_str(), &target) == 0 && isSameFile(source, target) &&
        ::unlink(to.c_str()) != 0)
        fail("cannot remove the old name, so the file now has both names", from, to, error);
    fail("cannot remove the old name", from, to, error);
}

bool moveByPlaceholder(const std::string &from, const std::string &to)
{
    // Exclusive creation refuses any existing name, a dangling link or, on a case-insensitive file system, the
    // same name in other letter case.
    const int fd = ::open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::error_code error = lastError();
        if (error == std::errc::file_exists)
            return false;
        fail("cannot create the new name", from, to, error);
    }
    struct stat placeholder = {};
    if (::fstat(fd, &placeholder) != 0) {
        const std::error_code error = lastError();
        ::close(fd);
        ::unlink(to.c_str()); // made a moment ago; without its identity it could not be told apart later
        fail("cannot create the new name", from, to, error);
    }
    ::close(fd); // nothing was written through it
    // Only an empty file that is still the one made here may be replaced or removed.
    const auto isOurs = [&] {
        struct stat now = {};
        return ::lstat(to.c_str(), &now) == 0 && isSameFile(now, placeholder) && S_ISREG(now.st_mode) &&
               now.st_size == 0;
    };
    if (!isOurs())
        return false;
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    const std::error_code error = lastError();
    if (isOurs() && ::unlink(to.c_str()) != 0)
        fail("cannot rename, and the empty file made for it stays", from, to, error);
    fail("cannot rename", from, to, error);
}
