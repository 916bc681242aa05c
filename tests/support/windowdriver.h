// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mainwindow.h"
#include "modalanswerer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

// The file count of a "Process Finished in ..." closing line; -1 when the line is not one.
int processFinishedCount(const QString &line);

// The program's window, used the way a user does: typing into the field, clicking boxes and buttons.
class WindowDriver
{
public:
    WindowDriver();

    MainWindow &window() { return *m_window; }
    // The window's widget of that object name and class, never null: asked for one the window does not have, it
    // stops the test and names it.
    template <typename T = QWidget> T *widget(std::string_view objectName) const
    {
        T *found = m_window->findChild<T *>(QString::fromUtf8(objectName.data(), qsizetype(objectName.size())));
        if (!found)
            failMissing(T::staticMetaObject.className(), objectName);
        return found;
    }

    void typePath(const QString &path);
    // Clicks the box, so that it changes state and emits its signals as under a real mouse.
    void clickBox(std::string_view objectName);
    void setBox(std::string_view objectName, bool checked);
    void clickButton(std::string_view objectName);
    // Clicks Start and answers the boxes that open; returns what they showed.
    QList<ModalAnswerer::Box> start(QList<QMessageBox::StandardButton> answers);
    // Types the path, unchecks All, clicks Start and confirms.
    QList<ModalAnswerer::Box> sortAll(const QString &path);

    QStringList paneLines() const;
    // The last line that the pane's viewport shows whole, as the user sees it; empty when it shows none.
    QString lastLineInView() const;

private:
    [[noreturn]] static void failMissing(const char *className, std::string_view objectName);

    std::unique_ptr<MainWindow> m_window;
};
