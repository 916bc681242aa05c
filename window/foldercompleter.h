// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCompleter>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QLineEdit;

// A list of folders below the path field, as the desktop's path fields offer it: the folders in the folder typed so
// far whose names go on from what follows its last '/', read as the run reads the field (~ and quotes included).
// Folders are read on a thread of their own, so that one that does not answer, such as a network mount that went
// away, never holds up typing: it is simply not completed. Hidden folders are offered once the name begins with '.'.
class FolderCompleter : public QCompleter
{
    Q_OBJECT

public:
    explicit FolderCompleter(QLineEdit &field);
    ~FolderCompleter() override;
    Q_DISABLE_COPY_MOVE(FolderCompleter)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Mailbox;
    class Folders;

    void edited(const QString &text);
    // Takes the names that reading threads have left since.
    void collect();
    void listed(const QString &folder, const QStringList &names);
    // Fills the list from the folder read last, for the name as typed now, and shows it while the field has focus.
    void offer(const QString &name);

    QLineEdit &m_field;
    Folders *m_folders;
    std::shared_ptr<Mailbox> m_mailbox;
    QString m_listedFolder;
    QStringList m_listedNames;
    QSet<QString> m_reading;
    QTimer m_collecting;
};
