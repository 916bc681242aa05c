// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

class QString;

// The icon that the desktop's icon themes hold under the name, as QIcon::fromTheme() finds it, or a null icon where
// none holds it. Qt reads the whole index of every theme it looks in, even to find nothing: for hicolor's 3,805 lines,
// a quarter of all the program does before its window shows. Here the folders that the indexes name are looked into
// first, and Qt is asked only where a file of the name lies in one of them or in the fallback folders.
QIcon themeIcon(const QString &name);
