// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "busywindow.h"
#include "chosenfolder.h"
#include "mainwindow.h"
#include "offthread.h"
#include "panewriter.h"
#include "runlog.h"
#include "runprogress.h"
#include "screenreader.h"
#include "shownname.h"
#include "sortwalk.h"
#include "tables.h"
#include "ui_mainwindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// Often enough that the desktop's pings are answered within a tenth of a second.
constexpr auto keptAliveEvery = std::chrono::milliseconds(25);
// A run asked to stop finishes the move in hand within this, however slow its disk; a folder that gives no answer
// for longer, as a share whose server went away, is not waited for.
constexpr auto stopWaitedFor = std::chrono::milliseconds(1500);

QString closingLine(const char *opening, double elapsed, int files)
{
    return MainWindow::tr(opening).arg(QString::number(elapsed, 'f', 2), QString::number(files));
}

} // namespace

// The walk runs on the moving thread: it calls these tests and sortFile there, which read the category switches and
// set hasSortProcessStarted. That is safe, since this thread meanwhile changes no switch: the boxes are disabled and
// their signals blocked until the walk has ended.
class MainWindow::WalkRules : public SortRules
{
public:
    explicit WalkRules(MainWindow &window) : m_window(window) {}

    bool passesOver(const std::string &name) override
    {
        return name == "Quillmar.cpp" || m_window.isCriticalFile(name) || m_window.isHiddenFile(name);
    }

    bool staysInPlace(const std::string &name) override
    {
        return (m_window.isPlainFile(name) && FileCategory[PLAIN_FILES]) || m_window.isNotIncluded(name) ||
               m_window.isException(name);
    }

    void sort(const std::string &name, SortRun &run) override
    {
        m_window.sortFile(name, run.destinationFolder(m_window.categorizeFile(name)), run);
    }

private:
    MainWindow &m_window;
};

void MainWindow::sortFiles()
{
    // A program that calls this while a run goes on starts nothing.
    if (BusyWindow::isBusy())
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

    // From here to the closing line the window is busy, alive and drawn, and takes no input; a close request stops
    // the run. No call that the file system may hold up is made on this thread.
    std::optional<BusyWindow> busy;
    busy.emplace(*this, QList<QWidget *>{directoryLineEdit, ui->sortButton, ui->frame, ui->frame_3});
    const auto elapsed = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // A close request that a folder holds up for long ends the program: every move made is whole, so nothing is
    // lost, and the one in hand is finished by the system or never begun.
    const auto endWhenStopHeldUp = [&busy](const std::function<void()> &lastWords) {
        if (const auto asked = busy->closeRequestedAt(); asked && BusyWindow::Clock::now() - *asked >= stopWaitedFor) {
            lastWords();
            std::quick_exit(EXIT_SUCCESS);
        }
    };

    std::optional<ChosenFolder> chosen;
    {
        RunProgress progress(*statusBar(), sourceDir);
        chosen = awaitOffThread([&sourceDir] { return ChosenFolder::lookAt(sourceDir); },
                                [&] {
                                    BusyWindow::keepAlive();
                                    progress.showLookingAt();
                                    endWhenStopHeldUp([] {});
                                },
                                keptAliveEvery);
    }
    if (busy->closeRequestedAt())
        return;

    if (chosen->isCurrentFolder) {
        const QMessageBox::StandardButton confirmCurrrentDir = QMessageBox::question(
            this, tr("Current Directory"),
            tr("Are you sure you want to continue operating with current Directory? This can not be UNDONE."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (confirmCurrrentDir == QMessageBox::No || busy->closeRequestedAt())
            return;
    }

    if (!chosen->isDirectory) {
        reportInvalidPath();
        return;
    }

    PaneWriter pane(outputTextEdit);
    pane.appendLine(tr("Result Summary: "));
    RunLog log(chosen->path);
    WalkRules rules(*this);
    const auto stoppedLine = [&elapsed](int files) {
        return closingLine(QT_TR_NOOP("Process Stopped in %1 seconds with %2 file(s)."), elapsed(), files);
    };
    int totalFileCounts = 0;
    bool stopped = false;
    {
        std::optional<SortWalk> walk;
        if (chosen->folder) {
            walk.emplace(*chosen->folder, log, rules);
        } else {
            log.unreadable(*chosen->openError);
            log.close();
        }
        RunProgress progress(*statusBar(), shownName(chosen->path));
        log.writeTo(
            pane,
            [&] {
                pane.showLinesSoFar();
                BusyWindow::keepAlive();
                if (!walk)
                    return;
                progress.show(walk->progress());
                if (busy->closeRequestedAt()) {
                    walk->stop();
                    endWhenStopHeldUp([&] {
                        pane.appendLine(stoppedLine(walk->progress().considered));
                        pane.finish();
                        outputTextEdit->repaint();
                    });
                }
            },
            keptAliveEvery);
        if (walk) {
            totalFileCounts = walk->progress().considered;
            stopped = walk->progress().stopped;
        }
    }

    if (stopped) {
        pane.appendLine(stoppedLine(totalFileCounts));
    } else if (totalFileCounts == 0) {
        pane.appendLine(tr("There is currently no Files to Sort."));
    } else {
        const bool hasFilesButNotSorted = !hasSortProcessStarted;
        pane.appendLine(closingLine(hasFilesButNotSorted
                                        ? QT_TR_NOOP("No files was sorted. Exceptions may be toggled. "
                                                     "Scanning Finished in %1 seconds with %2 file(s).")
                                        : QT_TR_NOOP("Process Finished in %1 seconds with %2 file(s)."),
                                    elapsed(), totalFileCounts));
    }
    pane.finish();
    // The controls as they were, the focus among them, before the line is told where the focus is.
    busy.reset();
    announceClosingLine(*ui);
}

void MainWindow::sortFile(const std::string &filename, const OpenFolder &destination_folder, SortRun &run)
{
    hasSortProcessStarted = true;
    run.moveFile(filename, destination_folder);
}
