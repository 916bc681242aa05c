#pragma once

#include "openfolder.h"

#include <string>
#include <unordered_map>
#include <vector>

// The destination folders of one run, below its chosen folder and held open for the run: each made once, never
// through a link, and at the end those that this run made and that nothing went into removed again, so that a
// failed move leaves no empty folder behind.
class DestinationFolders
{
public:
    explicit DestinationFolders(const OpenFolder &base) : m_base(base) {}
    // Removes the folders that this run made and that are still empty, innermost first.
    ~DestinationFolders();
    DestinationFolders(const DestinationFolders &) = delete;
    DestinationFolders &operator=(const DestinationFolders &) = delete;

    // The folder at categoryPath ("Documents/Pdf") below the base, made with the folders on its way when missing.
    // Throws std::filesystem::filesystem_error about the whole folder when a part of it cannot be made or is no
    // folder, a link included.
    const OpenFolder &folder(const std::string &categoryPath);

private:
    const OpenFolder &m_base;
    // By category path, each level of it.
    std::unordered_map<std::string, OpenFolder> m_open;
    struct Made
    {
        const OpenFolder *parent;
        std::string name;
    };
    // In the order made, so that a folder comes before the folders made in it.
    std::vector<Made> m_made;
};
