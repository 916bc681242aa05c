// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runlog.h"

#include "logsink.h"
#include "openfolder.h"
#include "shownname.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Few enough that the window's thread keeps up, many enough that the moving thread rarely waits for the lock.
constexpr std::size_t batchSize = 512;
// On a slow file system a batch would take seconds to fill: the lines come at least this often.
constexpr auto handOverAfter = std::chrono::milliseconds(20);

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

// The path of a file as the line shows it, after its folder: its name apart from the folder's other names where it
// looks like one of them.
QString shownIn(const QString &folder, std::string_view name, bool apart)
{
    return folder + shownName(name, apart ? 0 : std::string_view::npos);
}

} // namespace

// The lines' texts, translated once a run, in the run's own context.
struct RunLog::LineTexts
{
    LineWithTwoPlaces moved{QCoreApplication::translate("SortRun", "Moved: %1 -> %2")};
    LineWithTwoPlaces failed{QCoreApplication::translate("SortRun", "Error moving file %1: %2")};
    LineWithTwoPlaces unreadable{QCoreApplication::translate("SortRun", "Error reading directory %1: %2")};
    QString placeholderOfAnotherFile = QCoreApplication::translate(
        "SortRun",
        "Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: %1");
    QString emptyFile = QCoreApplication::translate(
        "SortRun", "Kept an empty file that an interrupted move may have left where this file would go: %1");
};

// The folders as the lines show them, with the separator that a file's name follows: each shown once a run, though
// every line shows one or two.
class RunLog::ShownFolders
{
public:
    explicit ShownFolders(std::string_view chosen) : m_chosen(shownBefore(chosen)) {}

    const QString &chosen() const { return m_chosen; }
    const QString &of(const OpenFolder &folder)
    {
        const auto [shown, added] = m_destinations.try_emplace(&folder);
        if (added)
            shown->second = shownBefore(folder.path());
        return shown->second;
    }

private:
    static QString shownBefore(std::string_view folder) { return shownName(pathIn(folder, {})); }

    const QString m_chosen;
    std::unordered_map<const OpenFolder *, QString> m_destinations;
};

void RunLog::moved(std::string name, const OpenFolder &to, std::string newName)
{
    const bool apart = m_destinationLookAlikes.showsApart(to, newName);
    note({.kind = Kind::Moved,
          .apartInDestination = apart,
          .to = &to,
          .name = std::move(name),
          .detail = std::move(newName)});
}

void RunLog::failed(const std::string &name, const std::exception &error)
{
    note({.kind = Kind::Failed, .name = name, .detail = error.what()});
}

void RunLog::unreadable(const std::exception &error)
{
    note({.kind = Kind::Unreadable, .detail = error.what()});
}

void RunLog::stray(const Stray &stray)
{
    note({.kind = Kind::Stray, .strayKind = stray.kind, .name = stray.path});
}

void RunLog::note(Entry entry)
{
    // The names were all noted before the first outcome; sorting a million of them takes a moment that the window's
    // thread would otherwise spend without a turn of its event loop.
    if (!m_lookAlikesSettled) {
        m_lookAlikes.settle();
        m_lookAlikesSettled = true;
    }
    m_batch.push_back(std::move(entry));
    if (m_batch.size() >= batchSize || std::chrono::steady_clock::now() - m_handedOverAt >= handOverAfter)
        handOver();
}

void RunLog::handOver()
{
    {
        const std::lock_guard lock(m_mutex);
        m_handedOver.push_back(std::exchange(m_batch, {}));
    }
    m_handedOverOrClosed.notify_one();
    m_batch.reserve(batchSize);
    m_handedOverAt = std::chrono::steady_clock::now();
}

void RunLog::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_handedOver.push_back(std::exchange(m_batch, {}));
        m_closed = true;
    }
    m_handedOverOrClosed.notify_one();
}

void RunLog::writeTo(LogSink &sink, const std::function<void()> &meanwhile, std::chrono::milliseconds interval)
{
    using Clock = std::chrono::steady_clock;
    const LineTexts texts;
    ShownFolders folders(m_chosenPath);
    Clock::time_point due = Clock::now() + interval;
    const auto handOverOrClose = [this] {
        return !m_handedOver.empty() || m_closed;
    };
    const auto keepAliveWhenDue = [&] {
        if (meanwhile && Clock::now() >= due) {
            meanwhile();
            due = Clock::now() + interval;
        }
    };
    for (bool closed = false; !closed;) {
        std::vector<std::vector<Entry>> batches;
        {
            std::unique_lock lock(m_mutex);
            if (meanwhile)
                m_handedOverOrClosed.wait_until(lock, due, handOverOrClose);
            else
                m_handedOverOrClosed.wait(lock, handOverOrClose);
            batches.swap(m_handedOver);
            closed = m_closed;
        }
        for (const std::vector<Entry> &batch : batches) {
            write(batch, texts, folders, sink);
            keepAliveWhenDue();
        }
        if (batches.empty())
            keepAliveWhenDue();
    }
}

void RunLog::write(const std::vector<Entry> &batch, const LineTexts &texts, ShownFolders &folders, LogSink &sink) const
{
    for (const Entry &entry : batch) {
        switch (entry.kind) {
        case Kind::Moved: {
            // The new name is the old one, numbered at most: where either looks like another name, both are shown
            // apart.
            const bool apart = entry.apartInDestination || m_lookAlikes.showsApart(entry.name);
            sink.appendLine(texts.moved.filled(shownIn(folders.chosen(), entry.name, apart),
                                               shownIn(folders.of(*entry.to), entry.detail, apart)));
            break;
        }
        case Kind::Failed:
            sink.appendLine(texts.failed.filled(
                shownIn(folders.chosen(), entry.name, m_lookAlikes.showsApart(entry.name)), shownName(entry.detail)));
            break;
        case Kind::Unreadable:
            sink.appendLine(texts.unreadable.filled(shownName(m_chosenPath), shownName(entry.detail)));
            break;
        case Kind::Stray:
            sink.appendLine(
                (entry.strayKind == Stray::Kind::EmptyFile ? texts.emptyFile : texts.placeholderOfAnotherFile)
                    .arg(shownName(entry.name)));
            break;
        }
    }
}
