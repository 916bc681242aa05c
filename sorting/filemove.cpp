#include "app/mainwindow.h"

#include "sorting/freename.h"
#include "sorting/movelines.h"

void MainWindow::sortFile(const std::string &filepath, const std::string &destination_folder, QStringList &outputLines)
{
    hasSortProcessStarted = true;
    try {
        const std::string newPath = moveToFreeName(filepath, destination_folder);
        outputLines.append(tr("Moved: %1 -> %2").arg(QString::fromStdString(filepath), QString::fromStdString(newPath)));
    } catch (const std::exception &error) {
        outputLines.append(moveErrorLine(filepath, error));
    }
}
