// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "currentfolder.h"

#include <QDir>

CurrentFolder::CurrentFolder(const QString &path) : m_previous(QDir::currentPath()), m_set(QDir::setCurrent(path)) {}

CurrentFolder::~CurrentFolder()
{
    QDir::setCurrent(m_previous);
}
