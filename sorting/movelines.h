#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <string>

// The one line for a file that stays where it was, whatever step of its move failed.
inline QString moveErrorLine(const std::string &filepath, const std::exception &error)
{
    return QCoreApplication::translate("MainWindow", "Error moving file %1: %2")
        .arg(QString::fromStdString(filepath), QString::fromUtf8(error.what()));
}
