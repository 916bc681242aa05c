// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetests.h"
#include "mainwindow.h"

std::string MainWindow::getFileExtension(const std::string &path)
{
    return std::string(filetests::extensionOf(path));
}

bool MainWindow::isHiddenFile(const std::string &name)
{
    return filetests::isHidden(name);
}

bool MainWindow::isCriticalFile(const std::string &name)
{
    return filetests::isCritical(name);
}

std::string MainWindow::categorizeFile(const std::string &name)
{
    return filetests::categoryPath(name);
}

bool MainWindow::isException(const std::string &name)
{
    return filetests::isException(name);
}

bool MainWindow::isNotIncluded(const std::string &name)
{
    return filetests::isExcluded(name);
}

bool MainWindow::isPlainFile(const std::string &path)
{
    return filetests::isPlain(path);
}
