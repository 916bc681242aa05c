// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "noreplacemove.h"
#include "openfolder.h"

#include <string>
#include <vector>

// What an interrupted move may leave where a file would go, met on the way to a free name and kept.
struct Stray
{
    enum class Kind {
        // A placeholder for another file.
        PlaceholderOfAnotherFile,
        // An empty file, where names may be held by placeholders: a move stopped right after making one leaves it
        // empty.
        EmptyFile,
    };
    Kind kind;
    std::string path;
};

struct FreeNameMove
{
    // The name the file now has in its new folder.
    std::string newName;
    std::vector<Stray> strays;
};

// Moves the entry name of from into to under its own name or, when that is taken, under the first free one of
// stem1.ext, stem2.ext, ... up to maxFreeNameNumber, and never under a name longer than the file system takes; never
// replaces anything but a placeholder that an interrupted move of this same file left. Where a name on the way already
// holds this very file, a second name of it, the move ends there and the old name goes; a newer version that a
// program saved at the old name meanwhile moves on to a free name of its own instead. Throws
// std::filesystem::filesystem_error when the file cannot be moved, and then the file stays where it was unless the
// error says otherwise.
FreeNameMove moveToFreeName(NoReplaceMove &mover, const OpenFolder &from, const std::string &name,
                            const OpenFolder &to);

// More numbered names than any folder holds: a file system that maps many names onto one, such as one that cuts
// long names short, answers "taken" to every one of them, and the search has to stop somewhere.
inline constexpr int maxFreeNameNumber = 10'000;
