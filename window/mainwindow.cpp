// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "darklook.h"
#include "keyboard.h"
#include "mainwindow_switches.h"
#include "pathfield.h"
#include "screenreader.h"
#include "ui_mainwindow.h"

#include <QDesktopServices>
#include <QUrl>

bool hasSortProcessStarted = false;

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    outputTextEdit = ui->outputTextEdit;
    directoryLineEdit = ui->directoryLineEdit;
    directoryLineEdit->setPlaceholderText(tr("Enter the directory you want to sort"));

    // The form leaves the boxes unchecked, so this emits nothing; it states the start from which All, checked
    // next, turns every switch on, whatever the form holds.
    setCategoryBoxes(*ui, false);
    // Every category starts excluded: a first click on Start moves only files whose extension the table does not
    // know, into Uncategorized.
    ui->All->setChecked(true);

    connect(ui->sortButton, &QAbstractButton::clicked, this, &MainWindow::sortFiles);
    // Deliberately a second connection beside the form's by name: every change of All runs its slot twice, and the
    // second run finds the boxes already set. The window's contract is this signal, on every Qt; newer ones only mark
    // it deprecated beside checkStateChanged.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(ui->All, &QCheckBox::stateChanged, this, &MainWindow::on_All_stateChanged);
    QT_WARNING_POP

    setUpPathField(*directoryLineEdit);
    giveDarkScrollBars(*outputTextEdit);
    setUpKeyboard(*this, *ui);
    setUpScreenReader(*ui);
}

MainWindow::~MainWindow()
{
    delete ui;
}

static void openRepositoryPage()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(REPOSITORY_URL)));
}

void MainWindow::on_githubLink_clicked()
{
    openRepositoryPage();
}

void MainWindow::on_update_link_clicked()
{
    openRepositoryPage();
}
