#include "fixedsizewindows.h"
#include "lighttext.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    useLightText();
    keepFixedSizeWindowsUnmaximized();
    MainWindow window;
    window.show();
    return QApplication::exec();
}
