// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderreader.h"

#include "folderpath.h"

#include <QByteArrayView>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

struct FolderReader::Reading
{
    // False when the folder's stamp was still the one it had when read before.
    bool changed = true;
    QStringList names;
    std::optional<FolderStamp> stamp;
};

// Where a reading thread hands what it read over to the reader, through the reader's event queue. The threads keep
// it alive when the reader is gone, since a folder that does not answer holds its thread for as long as it pleases.
struct FolderReader::Mailbox
{
    std::mutex mutex;
    // Null once the reader is gone.
    FolderReader *reader = nullptr;
};

FolderReader::Reading FolderReader::readFolder(const QString &folderText, const std::optional<FolderStamp> &readBefore)
{
    const std::optional<std::string> path = meantFolder(folderText);
    if (!path)
        return {};
    try {
        if (readBefore && stampOf(*path) == *readBefore)
            return {false, {}, readBefore};
        const Subfolders subfolders = readSubfolders(*path);
        QStringList names;
        names.reserve(qsizetype(subfolders.names.size()));
        for (const std::string &name : subfolders.names) {
            const QString typed = QString::fromStdString(name);
            if (typed.toUtf8() == QByteArrayView(name))
                names.append(typed);
        }
        std::sort(names.begin(), names.end());
        return {true, names, subfolders.stamp};
    } catch (const std::exception &) {
        return {};
    }
}

FolderReader::FolderReader(QObject *parent) : QObject(parent), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->reader = this;
}

FolderReader::~FolderReader()
{
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->reader = nullptr;
}

void FolderReader::read(const QString &folderText, const std::optional<FolderStamp> &readBefore)
{
    QSet<QString> &under = readBefore ? m_looking : m_reading;
    if (m_reading.contains(folderText) || under.contains(folderText))
        return;
    under.insert(folderText);
    std::thread([mailbox = m_mailbox, folderText, readBefore] {
        const Reading reading = readFolder(folderText, readBefore);
        // Posted while the lock keeps the reader alive; once it is gone, Qt drops what was posted to it.
        const std::lock_guard lock(mailbox->mutex);
        if (FolderReader *reader = mailbox->reader)
            QMetaObject::invokeMethod(
                reader,
                [reader, folderText, looked = readBefore.has_value(), reading] {
                    reader->arrived(folderText, looked, reading);
                },
                Qt::QueuedConnection);
    }).detach();
}

void FolderReader::arrived(const QString &folderText, bool looked, const Reading &reading)
{
    (looked ? m_looking : m_reading).remove(folderText);
    if (reading.changed)
        emit listed(folderText, reading.names, reading.stamp);
}
