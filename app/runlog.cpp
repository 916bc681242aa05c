#include "runlog.h"

#include "freename.h"
#include "openfolder.h"
#include "panetext.h"
#include "shownname.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

// Few enough that the window's thread keeps up, many enough that the moving thread rarely waits for the lock.
constexpr std::size_t batchSize = 512;

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void RunLog::moved(std::string name, const OpenFolder &to, std::string newName)
{
    note({Kind::Moved, &to, std::move(name), std::move(newName)});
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

namespace {

// A line with two places, "%1" and "%2", cut once at them, since a run fills one in for every file it moves.
class LineWithTwoPlaces
{
public:
    explicit LineWithTwoPlaces(const QString &text) : m_text(text)
    {
        const qsizetype first = text.indexOf(u"%1");
        const qsizetype second = text.indexOf(u"%2");
        m_cut = first >= 0 && second > first;
        if (m_cut)
            m_pieces = {text.first(first), text.sliced(first + 2, second - first - 2), text.sliced(second + 2)};
    }

    QString filled(const QString &first, const QString &second) const
    {
        return m_cut ? m_pieces[0] + first + m_pieces[1] + second + m_pieces[2] : m_text.arg(first, second);
    }

private:
    QString m_text;
    bool m_cut = false;
    std::array<QString, 3> m_pieces;
};

} // namespace

void RunLog::writeTo(PaneWriter &pane)
{
    const LineWithTwoPlaces movedText(tr("Moved: %1 -> %2"));
    const LineWithTwoPlaces failedText(tr("Error moving file %1: %2"));
    const LineWithTwoPlaces unreadableText(tr("Error reading directory %1: %2"));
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
                    pane.appendLine(movedText.filled(shownName(pathIn(m_folder, entry.name)),
                                                     shownName(entry.to->pathOf(entry.detail))));
                    break;
                case Kind::Failed:
                    pane.appendLine(
                        failedText.filled(shownName(pathIn(m_folder, entry.name)), shownName(entry.detail)));
                    break;
                case Kind::Unreadable:
                    pane.appendLine(unreadableText.filled(shownName(m_folder), shownName(entry.detail)));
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
