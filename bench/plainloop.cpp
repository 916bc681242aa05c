// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plain loop of the benchmark: only what any sort of a folder must do, with the rules alone and no window.
// plainloop DIR sorts DIR and prints its time in seconds, its peak and its starting size in megabytes.

#include "benchfixture.h"
#include "destinationfolders.h"
#include "downloads.h"
#include "filetests.h"
#include "folderentries.h"
#include "freename.h"
#include "noreplacemove.h"
#include "openfolder.h"

#include <cstdio>
#include <string>

namespace {

// Only what any sort of the folder must do, with the library's own move and nothing around it: one reading of the
// names for the downloads in progress, one listing, whose types need no status query, each folder made once, and one
// never-replace rename per file relative to the open folders, with a numbered name where its own is taken.
void plainLoop(const std::string &dir)
{
    const OpenFolder folder = OpenFolder::open(dir);
    DestinationFolders destinations(folder);
    NoReplaceMove mover = NoReplaceMove::forFolder(folder);
    downloads::InProgress inProgress;
    for (FolderEntries names(folder); const auto name = names.next();)
        inProgress.note(name->name);
    for (FolderEntries entries(folder); const auto entry = entries.next();) {
        const std::string name(entry->name);
        if (!moves(name) || inProgress.contains(name) || !entries.isRegularFile(*entry))
            continue;
        moveToFreeName(mover, folder, name, destinations.folder(filetests::categoryPath(name)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plainloop DIR\n");
        return 2;
    }
    resetPeak();
    const double before = statusMegabytes("VmRSS:");
    const Clock::time_point start = Clock::now();
    plainLoop(argv[1]);
    std::printf("%.6f %.1f %.1f\n", secondsSince(start), peakMegabytes(), before);
    return 0;
}
