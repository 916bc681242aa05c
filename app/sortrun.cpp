#include "destinationfolders.h"
#include "downloads.h"
#include "downloadsinfolder.h"
#include "mainwindow.h"
#include "panetext.h"
#include "tables.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>
#include <filesystem>
#include <utility>

void MainWindow::sortFiles()
{
    const QString sourceDir = directoryLineEdit->text();
    const auto reportInvalidPath = [this] {
        QMessageBox::critical(this, tr("Error"), tr("Invalid directory path. Please try again."), QMessageBox::Ok,
                              QMessageBox::NoButton);
    };

    const QMessageBox::StandardButton reply = QMessageBox::question(
        this, tr("Confirmation"), tr("Are you sure you want to proceed sorting? This cannot be UNDONE."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (reply == QMessageBox::No)
        return;

    const auto start = std::chrono::steady_clock::now();
    if (sourceDir.isEmpty()) {
        reportInvalidPath();
        return;
    }

    // Paths copied from a file manager often come in double quotes.
    std::string sourceDirStdString = sourceDir.toStdString();
    std::erase(sourceDirStdString, '"');

    if (sourceDir == QDir::currentPath()) {
        const QMessageBox::StandardButton confirmCurrrentDir = QMessageBox::question(
            this, tr("Current Directory"),
            tr("Are you sure you want to continue operating with current Directory? This can not be UNDONE."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (confirmCurrrentDir == QMessageBox::No)
            return;
    }

    std::error_code statusError;
    if (!std::filesystem::is_directory(sourceDirStdString, statusError)) {
        reportInvalidPath();
        return;
    }

    QString outputText = tr("Result Summary: ");
    int totalFileCounts = 0;
    DestinationFolders destinationFolders(sourceDirStdString);
    try {
        // A download's companion may come later in the listing than the file it holds back, so the names come first.
        const downloads::InProgress inProgress = downloadsInProgress(sourceDirStdString);
        for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(sourceDirStdString)) {
            const std::string fullFilePath = entry.path().string();
            const std::string filename = entry.path().filename().string();
            if (filename == "Quillmar.cpp" || isCriticalFile(filename) || isHiddenFile(filename))
                continue;
            try {
                // The listing already knows the type of everything but links, so this rarely asks the disk.
                if (!entry.is_regular_file())
                    continue;
                ++totalFileCounts;
                if (isPlainFile(fullFilePath) && FileCategory[PLAIN_FILES])
                    continue;
                if (isNotIncluded(filename) || isException(filename) || inProgress.contains(filename))
                    continue;

                const std::string destinationFolder = sourceDirStdString + '/' + categorizeFile(filename);
                destinationFolders.make(destinationFolder);
                sortFile(fullFilePath, destinationFolder, outputText);
            } catch (const std::exception &error) {
                appendLine(outputText, moveErrorLine(fullFilePath, error));
            }
        }
    } catch (const std::exception &error) {
        appendLine(outputText, tr("Error reading directory %1: %2")
                                   .arg(QString::fromStdString(sourceDirStdString), QString::fromUtf8(error.what())));
    }
    destinationFolders.removeEmptyOnes();

    if (totalFileCounts == 0) {
        appendLine(outputText, tr("There is currently no Files to Sort."));
    } else {
        const bool hasFilesButNotSorted = !hasSortProcessStarted;
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        const QString closing =
            hasFilesButNotSorted
                ? tr("No files was sorted. Exceptions may be toggled. Scanning Finished in %1 seconds with %2 file(s).")
                : tr("Process Finished in %1 seconds with %2 file(s).");
        appendLine(outputText, closing.arg(QString::number(elapsed, 'f', 2), QString::number(totalFileCounts)));
    }

    // One plain-text fill: no line is read as markup, and 100,000 lines go in within a second.
    fillPane(outputTextEdit, std::move(outputText));
}
