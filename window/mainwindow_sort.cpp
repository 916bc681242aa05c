// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "downloads.h"
#include "folderentries.h"
#include "folderpath.h"
#include "mainwindow.h"
#include "panewriter.h"
#include "runinputgate.h"
#include "runlog.h"
#include "runprogress.h"
#include "screenreader.h"
#include "sortrun.h"
#include "tables.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

void MainWindow::sortFiles()
{
    // A program that clicks Start while a run goes on starts nothing.
    if (RunInputGate::isHolding())
        return;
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

    // What a paste, a drop or a typed ~ hands over, made the folder the user means; a text that can name no local
    // folder becomes the empty path, which is no directory.
    const std::string sourceDirStdString = meantFolder(sourceDir).value_or(std::string());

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

    // From here to the summary the window stays alive: it draws the lines as they come and the progress, and
    // answers the desktop, while the user's input waits until the run has ended.
    const RunInputGate gate(*this);
    PaneWriter pane(outputTextEdit);
    pane.appendLine(tr("Result Summary: "));
    RunLog log(sourceDirStdString);
    int totalFileCounts = 0;
    RunProgress progress(*statusBar());

    // The walk runs on a thread of its own. It calls this window's file tests and sortFile, reads the category
    // switches and sets hasSortProcessStarted. That is safe because this thread meanwhile only writes the log into
    // the pane and handles what keeps the window alive, never the user's input: the gate holds the clicks and keys
    // back, blocks the boxes' signals, and sortFiles returns at once when called during a run. So no switch
    // changes and nothing else of the window runs, until the walk has ended and is joined.
    // The run and its destination folders outlive the writing, since the log's lines point at them.
    const auto sortEntries = [&](SortRun &run) {
        // A download's companion may come later in the listing than the file it holds back, and a name that looks
        // like a file's, so the names come first. Their number is the progress's whole, the folder's own "." and ".."
        // left out.
        const auto isOwnName = [](std::string_view name) {
            return name == "." || name == "..";
        };
        downloads::InProgress inProgress;
        int nameCount = 0;
        for (FolderEntries names(run.folder()); const auto name = names.next();) {
            inProgress.note(name->name);
            log.noteName(name->name);
            nameCount += isOwnName(name->name) ? 0 : 1;
        }
        progress.setTotal(nameCount);
        for (FolderEntries entries(run.folder()); const auto entry = entries.next();) {
            if (!isOwnName(entry->name))
                progress.advance();
            const std::string filename(entry->name);
            if (filename == "Quillmar.cpp" || isCriticalFile(filename) || isHiddenFile(filename))
                continue;
            try {
                if (!entries.isRegularFile(*entry))
                    continue;
                ++totalFileCounts;
                if (isPlainFile(filename) && FileCategory[PLAIN_FILES])
                    continue;
                if (isNotIncluded(filename) || isException(filename) || inProgress.contains(filename))
                    continue;
                sortFile(filename, run.destinationFolder(categorizeFile(filename)), run);
            } catch (const std::exception &error) {
                log.failed(filename, error);
            }
        }
    };
    std::optional<OpenFolder> folder;
    try {
        folder.emplace(OpenFolder::open(sourceDirStdString));
    } catch (const std::exception &error) {
        log.unreadable(error);
    }
    std::optional<SortRun> run;
    if (folder)
        run.emplace(*folder, log);
    {
        const std::jthread moving([&] {
            if (run) {
                try {
                    sortEntries(*run);
                } catch (const std::exception &error) {
                    log.unreadable(error);
                }
                run->removeEmptyFolders();
            }
            log.close();
        });
        log.writeTo(pane, [&] {
            pane.showLinesSoFar();
            progress.show();
            RunInputGate::keepWindowAlive();
        });
    }
    progress.clear();

    if (totalFileCounts == 0) {
        pane.appendLine(tr("There is currently no Files to Sort."));
    } else {
        const bool hasFilesButNotSorted = !hasSortProcessStarted;
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        const QString closing =
            hasFilesButNotSorted
                ? tr("No files was sorted. Exceptions may be toggled. Scanning Finished in %1 seconds with %2 file(s).")
                : tr("Process Finished in %1 seconds with %2 file(s).");
        pane.appendLine(closing.arg(QString::number(elapsed, 'f', 2), QString::number(totalFileCounts)));
    }
    pane.finish();
    announceClosingLine(*ui);
}

void MainWindow::sortFile(const std::string &filename, const OpenFolder &destination_folder, SortRun &run)
{
    hasSortProcessStarted = true;
    run.moveFile(filename, destination_folder);
}
