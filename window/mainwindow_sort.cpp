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

// A close request that the folder holds up for long ends the program, after lastWords: every move made is whole, so
// nothing is lost, and the one in hand is finished by the system or never begun.
void endWhenStopHeldUp(const BusyWindow &busy, const std::function<void()> &lastWords)
{
    if (const auto asked = busy.closeRequestedAt(); asked && BusyWindow::Clock::now() - *asked >= stopWaitedFor) {
        lastWords();
        busy.endProgram();
    }
}

// The chosen folder looked at on a thread of its own, while the window stays alive; nothing when a close request
// came meanwhile.
std::optional<ChosenFolder> lookAt(const QString &text, const BusyWindow &busy, QStatusBar &bar)
{
    RunProgress progress(bar, text);
    ChosenFolder chosen = awaitOffThread([&text] { return ChosenFolder::lookAt(text); },
                                         [&] {
                                             BusyWindow::keepAlive();
                                             progress.showLookingAt();
                                             endWhenStopHeldUp(busy, [] {});
                                         },
                                         keptAliveEvery);
    if (busy.closeRequestedAt())
        return std::nullopt;
    return chosen;
}

struct Walked
{
    // The files it considered.
    int files = 0;
    bool stopped = false;
};

// The chosen folder walked on the moving thread, while this one writes the log into the pane as it comes and keeps
// the window alive; a close request stops the walk. stoppedLine is the closing line of a walk stopped after so many
// files.
Walked walk(const ChosenFolder &chosen, RunLog &log, SortRules &rules, PaneWriter &pane, const BusyWindow &busy,
            QStatusBar &bar, const std::function<QString(int)> &stoppedLine)
{
    if (!chosen.folder) {
        log.unreadable(*chosen.openError);
        log.close();
        log.writeTo(pane);
        return {};
    }
    SortWalk walk(*chosen.folder, log, rules);
    RunProgress progress(bar, shownName(chosen.path));
    log.writeTo(
        pane,
        [&] {
            pane.showLinesSoFar();
            BusyWindow::keepAlive();
            progress.show(walk.progress());
            if (busy.closeRequestedAt()) {
                walk.stop();
                endWhenStopHeldUp(busy, [&] {
                    pane.appendLine(stoppedLine(walk.progress().considered));
                    pane.finish();
                    BusyWindow::keepAlive();
                });
            }
        },
        keptAliveEvery);
    return {walk.progress().considered, walk.progress().stopped};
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
    const std::optional<ChosenFolder> chosen = lookAt(sourceDir, *busy, *statusBar());
    if (!chosen)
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
    const auto elapsed = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto stoppedLine = [&elapsed](int files) {
        return closingLine(QT_TR_NOOP("Process Stopped in %1 seconds with %2 file(s)."), elapsed(), files);
    };
    const auto [totalFileCounts, stopped] = walk(*chosen, log, rules, pane, *busy, *statusBar(), stoppedLine);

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
    // The controls as they were, the focus among them; the closing line is told as the focus comes back.
    announceClosingLine(*ui, busy->focusAfterwards());
    busy.reset();
}

void MainWindow::sortFile(const std::string &filename, const OpenFolder &destination_folder, SortRun &run)
{
    hasSortProcessStarted = true;
    run.moveFile(filename, destination_folder);
}
