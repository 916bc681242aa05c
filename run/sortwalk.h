// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "downloads.h"
#include "openfolder.h"
#include "sortrun.h"

#include <atomic>
#include <stop_token>
#include <string>
#include <thread>

class RunLog;

// What the walk asks about each name of the chosen folder, in the order it asks.
class SortRules
{
public:
    virtual ~SortRules() = default;
    // A name passed over, not counted among the files considered: a hidden or protected file.
    virtual bool passesOver(const std::string &name) = 0;
    // A file considered that stays where it is: its category held back, or an exception.
    virtual bool staysInPlace(const std::string &name) = 0;
    // Moves the file into its folder below the chosen one; the outcome goes to the run's log.
    virtual void sort(const std::string &name, SortRun &run) = 0;
};

// How far a walk is, for any thread to read.
struct WalkProgress
{
    // The names the folder held when the walk began, its own "." and ".." left out; -1 until they are counted.
    std::atomic<int> total = -1;
    // The names gone through since.
    std::atomic<int> done = 0;
    // Grows with every name read and every name handled: while it stands still, the folder does not answer.
    std::atomic<unsigned> steps = 0;
    // The regular files among them, moved or not.
    std::atomic<int> considered = 0;
    // The walk ended before the folder did: it was stopped.
    std::atomic<bool> stopped = false;
};

// One run's walk over its chosen folder, on a thread of its own from construction on. It reads the names first,
// since a download's companion, and a name that looks like another, may come later in the listing than the file they
// concern; then it takes each entry as the rules say, until the folder ends or the walk is stopped, and closes the
// log. A stop lets the move in hand finish and starts no other.
class SortWalk
{
public:
    // chosen, log and rules outlive the walk.
    SortWalk(const OpenFolder &chosen, RunLog &log, SortRules &rules);
    // Waits for the walk to end.
    ~SortWalk() = default;
    SortWalk(const SortWalk &) = delete;
    SortWalk &operator=(const SortWalk &) = delete;

    void stop() { m_thread.request_stop(); }
    const WalkProgress &progress() const { return m_progress; }

private:
    void walk(const std::stop_token &stop);
    downloads::InProgress readNames(const std::stop_token &stop);
    void sortEntries(const downloads::InProgress &inProgress, const std::stop_token &stop);

    SortRun m_run;
    RunLog &m_log;
    SortRules &m_rules;
    WalkProgress m_progress;
    // Last: it starts once the rest is there, and is joined first.
    std::jthread m_thread;
};
