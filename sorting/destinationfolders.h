// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <unordered_map>
#include <vector>

// The destination folders of one run, below its chosen folder: each made once, never through a link, and never one
// that belongs to a third user, whose owner could rename it elsewhere with the files in it. Only so many are held
// open at once, half the open-files limit; one let go is opened again only while its name still holds the same
// folder. Those that this run made and that nothing went into can be removed again at its end, so that a failed move
// leaves no empty folder behind.
class DestinationFolders
{
public:
    explicit DestinationFolders(const OpenFolder &base);
    DestinationFolders(const DestinationFolders &) = delete;
    DestinationFolders &operator=(const DestinationFolders &) = delete;

    // The folder at categoryPath ("Documents/Pdf") below the base, made with the folders on its way when missing.
    // The reference and its path() stay valid, and the same, as long as this object; its fd() is open on that folder
    // until the next call, and afterwards may be closed or opened again by later calls. Only path() may be read on
    // another thread meanwhile.
    // Throws std::filesystem::filesystem_error about the whole folder when a part of it cannot be made, opened or
    // used: no folder, a link, a folder of another user, or one that replaced the folder this run used before.
    const OpenFolder &folder(const std::string &categoryPath);
    // Removes the folders that this run made and that are still empty, innermost first.
    void removeEmptyFolders();

private:
    struct Identity
    {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity &) const = default;
    };
    // One level of a category path; it keeps its place in memory for the whole run.
    struct Folder : OpenFolder
    {
        Folder(Folder *in, std::string ownName, std::string path)
            : OpenFolder(std::move(path)), parent(in), name(std::move(ownName))
        {}
        using OpenFolder::hold;
        using OpenFolder::release;
        using OpenFolder::setPath;

        // Null in the base.
        Folder *const parent;
        // As the category path has it, then, once opened, as it stands in the folder it lies in, which on a file
        // system that ignores letter case may differ in case; so does its path().
        std::string name;
        bool made = false;
        // Known once it was opened: opened again, it must be this one.
        std::optional<Identity> identity;
        // Its place among the held folders while it holds a descriptor.
        std::list<Folder *>::iterator held;
    };

    Folder &node(const std::string &categoryPath);
    // Opens the folder, and those it lies in, unless it is open already; makes it when it was never opened.
    void open(Folder &folder, const std::string &reported);
    // Makes the folder name in the folder in: as the base's owner where root runs the program in another user's
    // folder. The error, if any.
    std::error_code make(int in, const std::string &name) const;
    // Takes fd as the folder's descriptor once it is the folder opened before, or, opened for the first time, once
    // it belongs to the user running the program or to the base's owner.
    void adopt(Folder &folder, int fd, const std::string &reported);
    // The descriptor of name in the folder in, opened without following a link; makes room among the held folders
    // first, but never lets go of keep.
    int openIn(int in, const std::string &name, const Folder *keep);
    void letGoOfOldest();

    const OpenFolder &m_base;
    const uid_t m_runner;
    uid_t m_owner;
    gid_t m_group;
    const std::size_t m_heldAtMost;
    // By category path, each level of it.
    std::unordered_map<std::string, Folder> m_folders;
    // Those holding a descriptor, the one used longest ago first.
    std::list<Folder *> m_held;
    // In the order made, so that a folder comes before the folders made in it.
    std::vector<Folder *> m_made;
};
