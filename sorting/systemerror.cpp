#include "systemerror.h"

#include <cerrno>
#include <string>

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
