// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixedsizewindows.h"
#include "lighttext.h"
#include "mainwindow.h"
#include "terminationrequests.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The icon installed in the desktop's theme, or the program's own copy where it is not installed.
    QApplication::setWindowIcon(QIcon::fromTheme(u"quillmar"_s, QIcon(u":/icons/256x256/quillmar.png"_s)));
    useLightText();
    keepFixedSizeWindowsUnmaximized();
    closeWindowsOnTermination();
    MainWindow window;
    window.show();
    return QApplication::exec();
}
