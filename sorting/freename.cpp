// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freename.h"

#include "filetests.h"
#include "namelimit.h"
#include "placeholder.h"
#include "systemerror.h"

#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>

FreeNameMove moveToFreeName(NoReplaceMove &mover, const OpenFolder &from, const std::string &name, const OpenFolder &to)
{
    const std::string_view extension = filetests::extensionOf(name);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());

    FreeNameMove moved{name, {}};
    // Learnt at the first numbered name: a free name is mostly the file's own.
    std::optional<NameLimit> limit;
    for (int count = 1; !mover.move(from, name, to, moved.newName); ++count) {
        struct stat taken = {};
        if (::fstatat(to.fd(), moved.newName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(taken.st_mode)) {
            // A second name of this very file, which a move stopped between its hard link and the removal of the old
            // name leaves, or which the user made: the file keeps that one.
            if (taken.st_nlink > 1 && mover.moveOntoSameFile(from, name, to, moved.newName, taken))
                return moved;
            // A placeholder that a stopped run left: for this file it is taken over, for another one it is reported,
            // and so is an empty file where names are held by placeholders.
            if (const std::optional<placeholder::Found> found = placeholder::find(to, moved.newName, taken)) {
                if (found->owner == name && mover.moveOntoPlaceholder(from, name, to, moved.newName, found->status))
                    return moved;
                if (found->owner != name)
                    moved.strays.push_back({Stray::Kind::PlaceholderOfAnotherFile, to.pathOf(moved.newName)});
            } else if (mover.mayMeetPlaceholders() && taken.st_size == 0) {
                moved.strays.push_back({Stray::Kind::EmptyFile, to.pathOf(moved.newName)});
            }
        }
        if (count > maxFreeNameNumber)
            throwFilesystemError("cannot find a free name", from.pathOf(name), to.pathOf(moved.newName),
                                 std::make_error_code(std::errc::file_exists));
        moved.newName = stem;
        moved.newName += std::to_string(count);
        moved.newName += extension;
        if (!limit)
            limit.emplace(to);
        // Every later number is as long or longer.
        if (!limit->takes(moved.newName))
            throwFilesystemError("cannot find a free name short enough for the file system", from.pathOf(name),
                                 to.pathOf(moved.newName), std::make_error_code(std::errc::filename_too_long));
    }
    return moved;
}
