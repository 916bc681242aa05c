#include "lighttext.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    useLightText();
    MainWindow window;
    window.show();
    return QApplication::exec();
}
