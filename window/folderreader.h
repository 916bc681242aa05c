// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "subfolders.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

// Reads the folders that the path field names, each on a thread of its own, so that one that does not answer, such
// as a network share whose server went away, never holds up typing: its thread is never waited for, and only that
// folder goes unread.
class FolderReader : public QObject
{
    Q_OBJECT

public:
    explicit FolderReader(QObject *parent);
    ~FolderReader() override;
    Q_DISABLE_COPY_MOVE(FolderReader)

    // Reads the sub-folders of the folder meant by folderText, the field's text up to its last '/'. Given the stamp
    // of what was read of it last, it reads them only if that stamp changed, and tells nothing when it did not.
    // Asked while the folder is being read or looked at, it does so once that is done, so that no change made
    // meanwhile goes unseen.
    void read(const QString &folderText, const std::optional<FolderStamp> &readBefore);

signals:
    // The names of the folder's sub-folders, sorted, those that are no UTF-8 left out, since they could not be
    // typed back into the field as they are; no names and no stamp when the folder cannot be read.
    void listed(const QString &folderText, const QStringList &names, const std::optional<FolderStamp> &stamp);

private:
    struct Reading;
    struct Mailbox;

    // On a thread of its own.
    static Reading readFolder(const QString &folderText, const std::optional<FolderStamp> &readBefore);
    // Takes what the threads have left since.
    void collect();
    void arrived(const Reading &reading);

    // What was asked of a folder while it was being read or looked at.
    enum class Asked { Nothing, Look, Reading };

    std::shared_ptr<Mailbox> m_mailbox;
    QHash<QString, Asked> m_busy;
    QTimer m_collecting;
};
