// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderreader.h"

#include "folderpath.h"

#include <QByteArrayView>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

struct FolderReader::Reading
{
    QString folderText;
    // False when the folder's stamp was still the one it had when read before.
    bool changed = true;
    QStringList names;
    std::optional<FolderStamp> stamp;
};

// Where the reading threads leave what they read, for the reader to collect. The threads keep it alive when the
// reader is gone, since a folder that does not answer holds its thread for as long as it pleases. Only what the mutex
// guards crosses between the threads: Qt's own queues, which no thread checker sees into, carry nothing of it.
struct FolderReader::Mailbox
{
    std::mutex mutex;
    std::vector<Reading> arrived;
};

FolderReader::Reading FolderReader::readFolder(const QString &folderText, const std::optional<FolderStamp> &readBefore)
{
    const std::optional<std::string> path = meantFolder(folderText);
    if (!path)
        return {folderText, true, {}, std::nullopt};
    try {
        if (readBefore && stampOf(*path) == *readBefore)
            return {folderText, false, {}, readBefore};
        const Subfolders subfolders = readSubfolders(*path);
        QStringList names;
        names.reserve(qsizetype(subfolders.names.size()));
        for (const std::string &name : subfolders.names) {
            const QString typed = QString::fromStdString(name);
            if (typed.toUtf8() == QByteArrayView(name))
                names.append(typed);
        }
        std::sort(names.begin(), names.end());
        return {folderText, true, names, subfolders.stamp};
    } catch (const std::exception &) {
        return {folderText, true, {}, std::nullopt};
    }
}

FolderReader::FolderReader(QObject *parent) : QObject(parent), m_mailbox(std::make_shared<Mailbox>())
{
    // Looked into while folders are being read, too seldom to cost anything and often enough to feel immediate.
    m_collecting.setInterval(30);
    connect(&m_collecting, &QTimer::timeout, this, &FolderReader::collect);
}

FolderReader::~FolderReader() = default;

void FolderReader::read(const QString &folderText, const std::optional<FolderStamp> &readBefore)
{
    if (const auto busy = m_busy.find(folderText); busy != m_busy.end()) {
        *busy = std::max(*busy, readBefore ? Asked::Look : Asked::Reading);
        return;
    }
    try {
        std::thread([mailbox = m_mailbox, folderText, readBefore] {
            Reading reading = readFolder(folderText, readBefore);
            const std::lock_guard lock(mailbox->mutex);
            mailbox->arrived.push_back(std::move(reading));
        }).detach();
    } catch (const std::system_error &) {
        // The system has no thread to spare: the folder goes unread until the next key asks for it.
        return;
    }
    m_busy.insert(folderText, Asked::Nothing);
    if (!m_collecting.isActive())
        m_collecting.start();
}

void FolderReader::collect()
{
    std::vector<Reading> readings;
    {
        const std::lock_guard lock(m_mailbox->mutex);
        readings.swap(m_mailbox->arrived);
    }
    for (const Reading &reading : readings)
        arrived(reading);
    if (m_busy.isEmpty())
        m_collecting.stop();
}

void FolderReader::arrived(const Reading &reading)
{
    const Asked since = m_busy.take(reading.folderText);
    if (reading.changed)
        emit listed(reading.folderText, reading.names, reading.stamp);
    // Names asked for, where a look brought none, are read; else a look tells whether it changed since.
    if (since != Asked::Nothing)
        read(reading.folderText, since == Asked::Reading && !reading.changed ? std::nullopt : reading.stamp);
}
