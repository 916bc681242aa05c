#include "destinationfolders.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

void DestinationFolders::make(const std::string &folder)
{
    if (m_known.contains(folder))
        return;
    // Whatever is missing before is what this run makes, also when making the rest fails.
    for (std::string path = folder; path.size() > m_base.size() && !m_known.contains(path);
         path.resize(path.rfind('/'))) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            break;
        m_created.insert(path);
    }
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
