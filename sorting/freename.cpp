#include "freename.h"

#include "filetests.h"
#include "renamenoreplace.h"

#include <filesystem>
#include <string_view>

std::string moveToFreeName(const std::string &filepath, const std::string &folder)
{
    const std::string_view filename = filetests::fileNameOf(filepath);
    const std::string_view extension = filetests::extensionOf(filename);
    const std::string_view stem = filename.substr(0, filename.size() - extension.size());

    std::string newPath = folder + '/' + std::string(filename);
    for (int count = 1; !renameNoReplace(filepath, newPath); ++count) {
        if (count > maxFreeNameNumber)
            throw std::filesystem::filesystem_error("cannot find a free name", filepath, newPath,
                                                    std::make_error_code(std::errc::file_exists));
        newPath = folder + '/';
        newPath += stem;
        newPath += std::to_string(count);
        newPath += extension;
    }
    return newPath;
}
