#include "app/fixedsizewindows.h"
#include "app/lighttext.h"
#include "app/mainwindow.h"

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
