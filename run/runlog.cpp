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
#include <string_view>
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

// The path of a file in folder as the line shows it: its name apart from the folder's other names where it looks like
// one of them.
QString shownIn(std::string_view folder, std::string_view name, bool apart)
{
    const std::string path = pathIn(folder, name);
    return shownName(path, apart ? path.size() - name.size() : std::string_view::npos);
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
    for (bool closed = false, settled = false; !closed;) {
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
        // The names were all noted before the first batch was handed over; a wait that ended empty-handed may have
        // come before that.
        if (!settled && !batches.empty()) {
            m_lookAlikes.settle();
            settled = true;
        }
        for (const std::vector<Entry> &batch : batches) {
            write(batch, texts, sink);
            keepAliveWhenDue();
        }
        if (batches.empty())
            keepAliveWhenDue();
    }
}

void RunLog::write(const std::vector<Entry> &batch, const LineTexts &texts, LogSink &sink) const
{
    for (const Entry &entry : batch) {
        switch (entry.kind) {
        case Kind::Moved: {
            // The new name is the old one, numbered at most: where either looks like another name, both are shown
            // apart.
            const bool apart = entry.apartInDestination || m_lookAlikes.showsApart(entry.name);
            sink.appendLine(texts.moved.filled(shownIn(m_chosenPath, entry.name, apart),
                                               shownIn(entry.to->path(), entry.detail, apart)));
            break;
        }
        case Kind::Failed:
            sink.appendLine(texts.failed.filled(shownIn(m_chosenPath, entry.name, m_lookAlikes.showsApart(entry.name)),
                                                shownName(entry.detail)));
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
