// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>

#include <string>

class OpenFolder;
class QLineEdit;
class QPlainTextEdit;
class SortRun;

namespace Ui {
class MainWindow;
}

// Set by the first move a run attempts; it decides the wording of every later summary.
extern bool hasSortProcessStarted;

// The one window. Its members keep the names and the order of the program's design, which its tests pin: the slots,
// in this order, are its meta-object's whole table, and those named on_<object>_<signal> are connected by the form
// by those names. The file tests are members too, each forwarding to the rules' own function in classification/:
// the run's walk asks them of the window, and the rules stay testable without one.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    void sortFiles();

private slots:
    void on_Videos_toggled();
    void on_Documents_toggled();
    void on_Images_toggled();
    void on_Audios_toggled();
    void on_Codes_toggled();
    void on_SystemFiles_toggled();
    void on_PlainFiles_toggled();
    void on_Executables_toggled();
    void on_Shortcuts_toggled();
    void on_All_stateChanged(int checked);
    void on_githubLink_clicked();
    void on_update_link_clicked();

private:
    std::string getFileExtension(const std::string &path);
    bool isHiddenFile(const std::string &name);
    bool isCriticalFile(const std::string &name);
    std::string categorizeFile(const std::string &name);
    // Moves the file of that name from the run's chosen folder into destination_folder, relative to the open folders:
    // a link put in place of either meanwhile leads nowhere else. Called on the run's moving thread.
    void sortFile(const std::string &filename, const OpenFolder &destination_folder, SortRun &run);
    bool isException(const std::string &name);
    bool isNotIncluded(const std::string &name);
    bool isPlainFile(const std::string &path);

    // The file tests above, as the run's walk asks them.
    class WalkRules;

    Ui::MainWindow *ui;
    QPlainTextEdit *outputTextEdit = nullptr;
    QLineEdit *directoryLineEdit = nullptr;
};
