// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QApplication>

#include <cstdio>

// Sorts the folder named on the command line once, through the window as a user would, "All" unchecked. Says
// "started" on its output just before it types the path, and once the run has ended writes the pane's lines.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    WindowDriver driver;
    std::printf("started\n");
    std::fflush(stdout);
    driver.sortAll(QString::fromLocal8Bit(argv[1]));
    for (const QString &line : driver.paneLines())
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
