#include "sorting/renamenoreplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

static std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    const std::error_code error = lastError();
    if (error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
        error == std::errc::not_supported)
        return moveByLink(from, to);
    return error;
}

std::error_code moveByLink(const std::string &from, const std::string &to)
{
    if (::link(from.c_str(), to.c_str()) != 0)
        return lastError();
    if (::unlink(from.c_str()) != 0) {
        const std::error_code error = lastError();
        ::unlink(to.c_str()); // the link just made, so the file keeps exactly one name
        return error;
    }
    return {};
}
