#include "app/mainwindow.h"
#include "classification/tables.h"
#include "ui_mainwindow.h"

// Each box reads its own state: the form connects these slots by name, without the signal's argument.

void MainWindow::on_Videos_toggled()
{
    FileCategory["Videos"] = ui->Videos->isChecked();
}

void MainWindow::on_Documents_toggled()
{
    FileCategory["Documents"] = ui->Documents->isChecked();
}

void MainWindow::on_Images_toggled()
{
    FileCategory["Images"] = ui->Images->isChecked();
}

void MainWindow::on_Audios_toggled()
{
    FileCategory["Audios"] = ui->Audios->isChecked();
}

void MainWindow::on_Codes_toggled()
{
    FileCategory["Programming-Languages"] = ui->Codes->isChecked();
}

void MainWindow::on_SystemFiles_toggled()
{
    FileCategory["System-Files"] = ui->SystemFiles->isChecked();
}

void MainWindow::on_PlainFiles_toggled()
{
    FileCategory[PLAIN_FILES] = ui->PlainFiles->isChecked();
}

void MainWindow::on_Executables_toggled()
{
    FileCategory["Executables"] = ui->Executables->isChecked();
}

void MainWindow::on_Shortcuts_toggled()
{
    FileCategory["Shortcuts"] = ui->Shortcuts->isChecked();
}

void MainWindow::on_All_stateChanged(int checked)
{
    // A partial state counts as checked. Boxes already in that state emit nothing, so a second run changes nothing.
    const bool exclude = checked != Qt::Unchecked;
    for (QCheckBox *box : {ui->Documents, ui->Images, ui->Audios, ui->Videos, ui->Codes, ui->SystemFiles,
                           ui->PlainFiles, ui->Executables, ui->Shortcuts})
        box->setChecked(exclude);
}
