// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "freename.h"
#include "lookalikes.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LogSink;
class OpenFolder;

// The lines of one run, in the order they happen. The thread that moves the files notes each outcome in a few words;
// the window's thread turns them into lines and writes them to its sink meanwhile, so that the pane is filled as soon
// as the last file is moved. Names appear as shownName writes them, a file's name shown apart where another name of
// the chosen folder would look the same, or one that its destination folder already holds would look like its new
// name.
class RunLog
{
public:
    // chosenPath: the chosen folder's path, as the lines show the files that come from it.
    explicit RunLog(std::string chosenPath) : m_chosenPath(std::move(chosenPath)) {}

    // Every name of the chosen folder, noted before the first outcome.
    void noteName(std::string_view name) { m_lookAlikes.note(name); }
    // What the moving thread notes. moved is called right after the file went to newName in to, while to is open, for
    // its new name is compared with the names to holds; to must then stay at the same address until every line is
    // written: the run's destination folders do.
    void moved(std::string name, const OpenFolder &to, std::string newName);
    // The one line for a file that stays where it was, whatever step of its move failed.
    void failed(const std::string &name, const std::exception &error);
    void unreadable(const std::exception &error);
    // What a stopped run may have left where a file would go, kept as it was.
    void stray(const Stray &stray);
    // No more lines come.
    void close();

    // In the window's thread: writes the lines as they come until the log is closed. Between them, every interval or
    // a little later, it calls meanwhile, which keeps the window alive while the files move.
    void writeTo(LogSink &sink, const std::function<void()> &meanwhile = {},
                 std::chrono::milliseconds interval = std::chrono::milliseconds(33));

private:
    enum class Kind { Moved, Failed, Unreadable, Stray };
    struct Entry
    {
        Kind kind;
        Stray::Kind strayKind = {};
        // Whether a moved file's new name is shown apart from the names its destination folder held.
        bool apartInDestination = false;
        // Where a moved file went.
        const OpenFolder *to = nullptr;
        std::string name = {};
        std::string detail = {};
    };
    struct LineTexts;
    class ShownFolders;
    void note(Entry entry);
    void handOver();
    void write(const std::vector<Entry> &batch, const LineTexts &texts, ShownFolders &folders, LogSink &sink) const;

    const std::string m_chosenPath;
    // Filled and settled by the moving thread alone before the first outcome, then read by the window's.
    LookAlikes m_lookAlikes;
    bool m_lookAlikesSettled = false;
    // The moving thread's alone.
    DestinationLookAlikes m_destinationLookAlikes;
    // Filled by the moving thread alone, handed over a batch at a time.
    std::vector<Entry> m_batch;
    std::chrono::steady_clock::time_point m_handedOverAt = std::chrono::steady_clock::now();
    std::mutex m_mutex;
    std::condition_variable m_handedOverOrClosed;
    std::vector<std::vector<Entry>> m_handedOver;
    bool m_closed = false;
};
