#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

// The destination folders of one run below its chosen folder: each made once, and at the end those that this run
// made and that nothing went into removed again, so that a failed move leaves no empty folder behind.
class DestinationFolders
{
public:
    explicit DestinationFolders(std::string base) : m_base(std::move(base)) {}

    // Makes folder, a path below the base, with the missing folders on its way; throws as
    // std::filesystem::create_directories does.
    void make(const std::string &folder);
    // Removes the folders that make created and that are still empty, innermost first.
    void removeEmptyOnes() const;

private:
    std::string m_base;
    std::unordered_set<std::string> m_known;
    // Ordered so that a folder's own sub-folders come out before it.
    std::set<std::string, std::greater<>> m_created;
};
