#include "runlog.h"

#include "freename.h"
#include "openfolder.h"
#include "panetext.h"
#include "shownname.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Few enough that the window's thread keeps up, many enough that the moving thread rarely waits for the lock.
constexpr std::size_t batchSize = 512;

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void RunLog::moved(const std::string &name, const OpenFolder &to, const std::string &newName)
{
    note({Kind::Moved, &to, name, newName});
}

void RunLog::failed(const std::string &name, const std::exception &error)
{
    note({Kind::Failed, nullptr, name, error.what()});
}

void RunLog::unreadable(const std::exception &error)
{
    note({Kind::Unreadable, nullptr, {}, error.what()});
}

void RunLog::stray(const Stray &stray)
{
    note({stray.kind == Stray::Kind::EmptyFile ? Kind::EmptyFile : Kind::StrayPlaceholder, nullptr, stray.path, {}});
}

void RunLog::note(Entry entry)
{
    m_filling.push_back(std::move(entry));
    if (m_filling.size() >= batchSize)
        pass();
}

void RunLog::pass()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ready.push_back(std::exchange(m_filling, {}));
    }
    m_passed.notify_one();
    m_filling.reserve(batchSize);
}

void RunLog::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ready.push_back(std::exchange(m_filling, {}));
        m_closed = true;
    }
    m_passed.notify_one();
}

void RunLog::writeTo(PaneWriter &pane)
{
    const QString movedText = tr("Moved: %1 -> %2");
    const QString failedText = tr("Error moving file %1: %2");
    const QString unreadableText = tr("Error reading directory %1: %2");
    const QString strayText = tr(
        "Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: %1");
    const QString emptyText =
        tr("Kept an empty file that an interrupted move may have left where this file would go: %1");
    for (bool closed = false; !closed;) {
        std::vector<std::vector<Entry>> batches;
        {
            std::unique_lock lock(m_mutex);
            m_passed.wait(lock, [this] { return !m_ready.empty() || m_closed; });
            batches.swap(m_ready);
            closed = m_closed;
        }
        for (const std::vector<Entry> &batch : batches) {
            for (const Entry &entry : batch) {
                switch (entry.kind) {
                case Kind::Moved:
                    pane.appendLine(movedText.arg(shownName(pathIn(m_folder, entry.name)),
                                                  shownName(entry.to->pathOf(entry.detail))));
                    break;
                case Kind::Failed:
                    pane.appendLine(failedText.arg(shownName(pathIn(m_folder, entry.name)), shownName(entry.detail)));
                    break;
                case Kind::Unreadable:
                    pane.appendLine(unreadableText.arg(shownName(m_folder), shownName(entry.detail)));
                    break;
                case Kind::StrayPlaceholder:
                    pane.appendLine(strayText.arg(shownName(entry.name)));
                    break;
                case Kind::EmptyFile:
                    pane.appendLine(emptyText.arg(shownName(entry.name)));
                    break;
                }
            }
        }
    }
}
