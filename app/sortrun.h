#pragma once

#include "destinationfolders.h"
#include "noreplacemove.h"
#include "openfolder.h"
#include "runlog.h"

// What the moves of one run share: the chosen folder, held open, the folders made below it, the way its file system
// moves a file without replacing anything, and the lines.
struct SortRun
{
    SortRun(const OpenFolder &chosen, RunLog &lines)
        : folder(chosen), destinations(chosen), mover(NoReplaceMove::forFolder(chosen)), log(lines)
    {}

    const OpenFolder &folder;
    DestinationFolders destinations;
    NoReplaceMove mover;
    RunLog &log;
};
