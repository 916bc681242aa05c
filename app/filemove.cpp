#include "freename.h"
#include "mainwindow.h"
#include "sortrun.h"

#include <utility>

void MainWindow::sortFile(const std::string &filename, const OpenFolder &destination_folder, SortRun &run)
{
    hasSortProcessStarted = true;
    try {
        FreeNameMove moved = moveToFreeName(run.mover, run.folder, filename, destination_folder);
        for (const Stray &stray : moved.strays)
            run.log.stray(stray);
        run.log.moved(filename, destination_folder, std::move(moved.newName));
    } catch (const std::exception &error) {
        run.log.failed(filename, error);
    }
}
