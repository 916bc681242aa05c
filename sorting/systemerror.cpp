#include "systemerror.h"

#include <cerrno>
#include <filesystem>

namespace {

class SortingErrors : public std::error_category
{
public:
    const char *name() const noexcept override { return "sorting"; }
    std::string message(int) const override { return "A symbolic link stands where a folder must be"; }
};

} // namespace

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code linkInTheWay()
{
    static const SortingErrors category;
    return {1, category};
}

void throwFilesystemError(const std::string &step, const std::string &path, std::error_code error)
{
    throw std::filesystem::filesystem_error(step, path, error);
}

void throwFilesystemError(const std::string &step, const std::string &path, const std::string &newPath,
                          std::error_code error)
{
    throw std::filesystem::filesystem_error(step, path, newPath, error);
}
