// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "subfolders.h"

#include <QCompleter>
#include <QString>
#include <QStringList>

#include <optional>

class FolderReader;
class QKeyEvent;
class QLineEdit;
class QStringListModel;

// A list of folders below the path field, as the desktop's path fields offer it: the folders in the folder typed so
// far whose names go on from what follows its last '/', read as the run reads the field (~ and quotes included), in
// the letter case typed, or in any case when none goes on in that one. Hidden folders are offered once the name
// begins with '.'. A folder taken from the list ends in '/', and the folders in it are offered next.
//
// With the list open, Up and Down choose an entry, and Enter takes the chosen one; with none chosen, Enter closes the
// list and goes on to the field, where it starts the run as without the list. Tab takes the chosen entry, or puts in
// what all the entries offered begin with, and keeps the list. Escape closes it until the next key that edits.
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
    void edited(const QString &text);
    void listed(const QString &folderText, const QStringList &names, const std::optional<FolderStamp> &stamp);
    // Fills the list from the folder read last, for the text as it is now, and shows it while the field has focus.
    void offer();
    // The field's text becomes the folder's path and a '/', and the folders in it are offered next.
    void take(const QString &folder);
    // What Tab does with the list open: the chosen entry taken, else the beginning that all entries share put in.
    void completeByTab();
    // Keys that the open list handles unlike Qt's completer; false for those left to it.
    bool keyOnList(QKeyEvent &key);
    // Shows only whole rows: Qt makes room for a few pixels more, of a row cut off.
    void fitWholeRows();

    QLineEdit &m_field;
    // The names of the folder read last that go into the list: its hidden ones too once the name begins with '.'.
    QStringListModel *m_folders;
    FolderReader *m_reader;
    QString m_listedFolder;
    // All of them, and those that are not hidden.
    QStringList m_listedNames;
    QStringList m_shownNames;
    std::optional<FolderStamp> m_listedStamp;
    // Closed by Escape or by Enter, until the field is edited again.
    bool m_dismissed = false;
};
