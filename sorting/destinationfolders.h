#pragma once

#include "openfolder.h"

#include <string>
#include <unordered_map>
#include <vector>

// The destination folders of one run, below its chosen folder and held open for the run: each made once, never
// through a link. Those that this run made and that nothing went into can be removed again at its end, so that a
// failed move leaves no empty folder behind.
class DestinationFolders
{
public:
    explicit DestinationFolders(const OpenFolder &base) : m_base(base) {}
    DestinationFolders(const DestinationFolders &) = delete;
    DestinationFolders &operator=(const DestinationFolders &) = delete;

    // The folder at categoryPath ("Documents/Pdf") below the base, made with the folders on its way when missing.
    // Throws std::filesystem::filesystem_error about the whole folder when a part of it cannot be made or is no
    // folder, a link included.
    // The folder stays open, at the same address, as long as this object lives: a run's log keeps pointing at it.
    const OpenFolder &folder(const std::string &categoryPath);
    // Removes the folders that this run made and that are still empty, innermost first.
    void removeEmptyFolders();

private:
    const OpenFolder &m_base;
    // By category path, each level of it. A node never moves, so the folders handed out stay where they are.
    std::unordered_map<std::string, OpenFolder> m_open;
    struct Made
    {
        const OpenFolder *parent;
        std::string name;
    };
    // In the order made, so that a folder comes before the folders made in it.
    std::vector<Made> m_made;
};
