#include "sorting/destinationfolders.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

void DestinationFolders::make(const std::string &folder)
{
    if (m_known.contains(folder))
        return;
    // Whatever is missing before is what this run makes, also when making the rest fails.
    std::vector<std::string> missing;
    for (std::string path = folder; path.size() > m_base.size() && !m_known.contains(path);
         path.resize(path.rfind('/'))) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            break;
        missing.push_back(path);
    }
    m_created.insert(missing.begin(), missing.end());
    fs::create_directories(folder);
    for (std::string path = folder; path.size() > m_base.size(); path.resize(path.rfind('/')))
        m_known.insert(path);
}

void DestinationFolders::removeEmptyOnes() const
{
    // rmdir removes nothing but an empty folder, whatever came into it in the meantime.
    for (const std::string &folder : m_created)
        ::rmdir(folder.c_str());
}
