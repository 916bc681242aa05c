// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bare window with one line of text: Qt's start of its fonts on top of its own, which any window with text pays.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(u"Quillmar"_s));
    window.resize(900, 600);
    window.show();
    return QApplication::exec();
}
