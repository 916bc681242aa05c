#include "destinationfolders.h"

#include <fcntl.h>
#include <unistd.h>

const OpenFolder &DestinationFolders::folder(const std::string &categoryPath)
{
    if (const auto known = m_open.find(categoryPath); known != m_open.end())
        return known->second;
    const std::string reported = m_base.path() + '/' + categoryPath;
    const OpenFolder *parent = &m_base;
    for (std::size_t end = categoryPath.find('/');; end = categoryPath.find('/', end + 1)) {
        const std::string level = categoryPath.substr(0, end);
        auto known = m_open.find(level);
        if (known == m_open.end()) {
            const std::string name = level.substr(level.rfind('/') + 1);
            bool made = false;
            OpenFolder opened = parent->child(name, reported, made);
            known = m_open.emplace(level, std::move(opened)).first;
            if (made)
                m_made.push_back({parent, name});
        }
        parent = &known->second;
        if (end == std::string::npos)
            return *parent;
    }
}

void DestinationFolders::removeEmptyFolders()
{
    // Removes nothing but an empty folder, whatever came into it in the meantime.
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made)
        ::unlinkat(made->parent->fd(), made->name.c_str(), AT_REMOVEDIR);
    m_made.clear();
}
