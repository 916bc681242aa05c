#pragma once

#include "app/runlog.h"
#include "sorting/destinationfolders.h"
#include "sorting/noreplacemove.h"
#include "sorting/openfolder.h"

// What the moves of one run share: the chosen folder, held open, the folders made below it, the way its file system
// moves a file without replacing anything, and the lines.
struct SortRun
{
    const OpenFolder &folder;
    DestinationFolders destinations;
    NoReplaceMove mover;
    RunLog &log;
};
