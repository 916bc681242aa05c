// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemerror.h"

#include <cerrno>
#include <filesystem>

namespace {

enum class SortingError { LinkInTheWay = 1, FolderOfAnotherUser, FolderReplaced };

class SortingErrors : public std::error_category
{
public:
    const char *name() const noexcept override { return "sorting"; }
    std::string message(int error) const override
    {
        switch (SortingError(error)) {
        case SortingError::LinkInTheWay:
            return "A symbolic link stands where a folder must be";
        case SortingError::FolderOfAnotherUser:
            return "A folder of another user stands where a folder must be";
        case SortingError::FolderReplaced:
            return "The folder was replaced during the run";
        }
        return "Unknown sorting error";
    }
};

std::error_code sortingError(SortingError error)
{
    static const SortingErrors category;
    return {int(error), category};
}

} // namespace

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code linkInTheWay()
{
    return sortingError(SortingError::LinkInTheWay);
}

std::error_code folderOfAnotherUser()
{
    return sortingError(SortingError::FolderOfAnotherUser);
}

std::error_code folderReplaced()
{
    return sortingError(SortingError::FolderReplaced);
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
