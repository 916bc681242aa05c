// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freename.h"

#include "filetests.h"
#include "namelimit.h"
#include "placeholder.h"
#include "samefile.h"
#include "systemerror.h"

#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Whether the entry name of from is the very file described by other, a second name of it.
bool isSameFileAs(const OpenFolder &from, const std::string &name, const struct stat &other)
{
    struct stat status = {};
    return ::fstatat(from.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(status, other);
}

// Takes the name newName of to away again while it is still a second name of the file described by file, which then
// keeps its other one. False where it is another file, or that file's only name.
bool removeSecondName(const OpenFolder &to, const std::string &newName, const struct stat &file)
{
    struct stat status = {};
    return ::fstatat(to.fd(), newName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_nlink > 1 &&
           isSameFile(status, file) && ::unlinkat(to.fd(), newName.c_str(), 0) == 0;
}

} // namespace

FreeNameMove moveToFreeName(NoReplaceMove &mover, const OpenFolder &from, const std::string &name, const OpenFolder &to)
{
    const std::string_view extension = filetests::extensionOf(name);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());

    FreeNameMove moved{name, {}};
    // Learnt at the first numbered name: a free name is mostly the file's own.
    std::optional<NameLimit> limit;
    // A second name of this very file on the way, which a move stopped between its hard link and the removal of the
    // old name leaves, or which the user made; the file is to keep that one. Removing the old name would remove
    // whatever a program saved there since the look, so the entry at the old name moves on whole to a free name
    // instead, and that name goes again while it holds this very file.
    std::optional<std::pair<std::string, struct stat>> secondName;
    const auto moves = [&] {
        return secondName ? mover.moveEntry(from, name, to, moved.newName) : mover.move(from, name, to, moved.newName);
    };
    for (int count = 1; !moves(); ++count) {
        struct stat taken = {};
        if (::fstatat(to.fd(), moved.newName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(taken.st_mode)) {
            if (taken.st_nlink > 1 &&
                (secondName ? isSameFile(taken, secondName->second) : isSameFileAs(from, name, taken))) {
                if (!secondName)
                    secondName.emplace(moved.newName, taken);
            } else if (const std::optional<placeholder::Found> found = placeholder::find(to, moved.newName, taken)) {
                // A placeholder that a stopped run left: for this file it is taken over, for another one reported.
                if (found->owner == name && mover.moveOntoPlaceholder(from, name, to, moved.newName, found->status))
                    break;
                if (found->owner != name)
                    moved.strays.push_back({Stray::Kind::PlaceholderOfAnotherFile, to.pathOf(moved.newName)});
            } else if (taken.st_size == 0) {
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
    // What moved is a newer version that a program saved at the old name meanwhile, unless it is this very file.
    if (secondName && removeSecondName(to, moved.newName, secondName->second))
        moved.newName = std::move(secondName->first);
    // An empty file is reported only where names may be held by placeholders, which is known once the file has moved:
    // the first move of a run may meet a taken name before the file system has refused anything.
    if (!mover.mayMeetPlaceholders(secondName.has_value()))
        std::erase_if(moved.strays, [](const Stray &stray) { return stray.kind == Stray::Kind::EmptyFile; });
    return moved;
}
