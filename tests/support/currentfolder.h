// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Makes a folder the process's current one while it lives, then brings back the one that was current before.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &path);
    ~CurrentFolder();
    Q_DISABLE_COPY_MOVE(CurrentFolder)

    // False when the folder could not be made current; the current one then stays as it was.
    bool isSet() const { return m_set; }

private:
    QString m_previous;
    bool m_set;
};
