// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixedsizewindows.h"
#include "fontconfiguration.h"
#include "lighttext.h"
#include "mainwindow.h"
#include "terminationrequests.h"
#include "themeicon.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's own copy of its icon, read as the PNG it is: left to find the format, Qt would first load every image
// plugin to ask each whether it reads the file.
QIcon builtInIcon()
{
    QImageReader reader(u":/icons/256x256/quillmar.png"_s, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace

int main(int argc, char **argv)
{
    std::jthread fontConfiguration = readFontConfigurationAhead();
    QApplication app(argc, argv);
    // The icon installed in the desktop's theme, or the program's own copy where it is not installed.
    const QIcon installed = themeIcon(u"quillmar"_s);
    QApplication::setWindowIcon(installed.isNull() ? builtInIcon() : installed);
    useLightText();
    keepFixedSizeWindowsUnmaximized();
    closeWindowsOnTermination();
    fontConfiguration.join();
    MainWindow window;
    window.show();
    return QApplication::exec();
}
