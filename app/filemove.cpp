#include "freename.h"
#include "mainwindow.h"
#include "panetext.h"

void MainWindow::sortFile(const std::string &filepath, const std::string &destination_folder, QString &outputText)
{
    hasSortProcessStarted = true;
    try {
        const std::string newPath = moveToFreeName(filepath, destination_folder);
        appendLine(outputText,
                   tr("Moved: %1 -> %2").arg(QString::fromStdString(filepath), QString::fromStdString(newPath)));
    } catch (const std::exception &error) {
        appendLine(outputText, moveErrorLine(filepath, error));
    }
}
