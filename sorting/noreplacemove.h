// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "openfolder.h"

#include <optional>
#include <string>
#include <sys/stat.h>

// Moves files between open folders without ever replacing anything at the new name, a dangling link included, as
// strongly as the file system allows. Which way that is comes from the kind of file system and from its first
// refusal, and then holds for the rest of the run, so that no file pays for the refusals of the one before.
class NoReplaceMove
{
public:
    enum class Method {
        // A rename that refuses a taken name (the kernel's own file systems): one step, nothing comes in between.
        Rename,
        // A hard link, which refuses a taken name as well, then removal of the old name (NTFS, sshfs, bindfs).
        Link,
        // A placeholder made under the new name only while it is free, then a rename over it (exFAT, SMB, and every
        // place that gvfs mounts).
        Placeholder,
        // A plain rename, once the file system has refused to rename onto its own placeholder: such a rename
        // cannot replace anything either.
        RenameThatRefuses,
        // A plain rename to a name found free a moment before. FAT through fusefat, whose rename onto a taken name
        // damages the volume: nothing better holds there.
        CheckThenRename,
    };

    explicit NoReplaceMove(Method method = Method::Rename) : m_method(method) {}
    // The way to start with in the open folder, by the kind of file system it is on.
    static NoReplaceMove forFolder(const OpenFolder &folder);

    Method method() const { return m_method; }
    // Whether a taken name may hold a placeholder, or the empty file that a move stopped right after making one
    // leaves: everywhere but where moves are made by a rename that refuses a taken name or, for move() alone, by a
    // hard link.
    bool mayMeetPlaceholders(bool entryMoves = false) const
    {
        return m_method != Method::Rename && (entryMoves || m_method != Method::Link);
    }

    // Moves the entry name of from to newName in to. Returns false when newName is taken, and then nothing changed;
    // throws std::filesystem::filesystem_error naming the step that failed, and then the file is at its old name
    // unless the error says otherwise.
    bool move(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName);
    // The same onto a placeholder that an interrupted move left at newName; false when it is no longer there as it
    // was described.
    bool moveOntoPlaceholder(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                             const std::string &newName, const struct stat &placeholder);
    // The same in one rename, never by a hard link and the removal of the old name: whatever entry name holds at that
    // moment moves, so that nothing a program saves there meanwhile is removed. Where no rename refuses a taken name,
    // a placeholder holds newName first.
    bool moveEntry(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName);

private:
    // The rename that refuses a taken name; nothing where the file system does not offer it.
    std::optional<bool> rename(const OpenFolder &from, const std::string &name, const OpenFolder &to,
                               const std::string &newName);
    bool link(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName);
    bool placeholder(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName);
    bool plainRename(const OpenFolder &from, const std::string &name, const OpenFolder &to, const std::string &newName);

    Method m_method;
    // Other clients change the folders on the server, behind the driver: a refusal that the driver makes after a
    // look of its own protects nothing, and is never taken for a way to move.
    bool m_shared = false;
};
