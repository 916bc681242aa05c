#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class OpenFolder;
class PaneWriter;
struct Stray;

// The lines of one run, in the order they happen. The thread that moves the files notes each outcome in a few
// words; the window's thread, waiting for the run to end, turns them into lines and puts them into the pane
// meanwhile, so that the pane is filled as soon as the last file is moved. Names appear as shownName writes them.
class RunLog
{
public:
    // folder: the path of the chosen folder, which the moved files come from.
    explicit RunLog(std::string folder) : m_folder(std::move(folder)) {}

    // What the moving thread notes.
    void moved(std::string name, const OpenFolder &to, std::string newName);
    // The one line for a file that stays where it was, whatever step of its move failed.
    void failed(const std::string &name, const std::exception &error);
    void unreadable(const std::exception &error);
    // What a stopped run may have left where a file would go, kept as it was.
    void stray(const Stray &stray);
    // No more lines come.
    void close();

    // In the window's thread: writes the lines as they come until the log is closed.
    void writeTo(PaneWriter &pane);

private:
    enum class Kind { Moved, Failed, Unreadable, StrayPlaceholder, EmptyFile };
    struct Entry
    {
        Kind kind;
        const OpenFolder *to;
        std::string name;
        std::string detail;
    };
    void note(Entry entry);
    void pass();

    const std::string m_folder;
    // Filled by the moving thread alone, passed on a batch at a time.
    std::vector<Entry> m_filling;
    std::mutex m_mutex;
    std::condition_variable m_passed;
    std::vector<std::vector<Entry>> m_ready;
    bool m_closed = false;
};
