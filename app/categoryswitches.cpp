#include "app/categoryboxes.h"
#include "app/mainwindow.h"
#include "classification/categories.h"
#include "classification/tables.h"
#include "ui_mainwindow.h"

QList<QCheckBox *> categoryBoxes(const QWidget &window)
{
    QList<QCheckBox *> boxes;
    for (const CategoryBox &entry : CATEGORY_BOXES)
        boxes.append(window.findChild<QCheckBox *>(QString::fromUtf8(entry.box.data(), qsizetype(entry.box.size()))));
    return boxes;
}

// Each box reads its own state: the form connects these slots by name, without the signal's argument.
static void followBox(const QCheckBox *box)
{
    FileCategory[std::string(categoryOfBox(box->objectName().toStdString()))] = box->isChecked();
}

void MainWindow::on_Videos_toggled()
{
    followBox(ui->Videos);
}

void MainWindow::on_Documents_toggled()
{
    followBox(ui->Documents);
}

void MainWindow::on_Images_toggled()
{
    followBox(ui->Images);
}

void MainWindow::on_Audios_toggled()
{
    followBox(ui->Audios);
}

void MainWindow::on_Codes_toggled()
{
    followBox(ui->Codes);
}

void MainWindow::on_SystemFiles_toggled()
{
    followBox(ui->SystemFiles);
}

void MainWindow::on_PlainFiles_toggled()
{
    followBox(ui->PlainFiles);
}

void MainWindow::on_Executables_toggled()
{
    followBox(ui->Executables);
}

void MainWindow::on_Shortcuts_toggled()
{
    followBox(ui->Shortcuts);
}

void MainWindow::on_All_stateChanged(int checked)
{
    // A partial state counts as checked. Boxes already in that state emit nothing, so a second run changes nothing.
    const bool exclude = checked != Qt::Unchecked;
    for (QCheckBox *box : categoryBoxes(*this))
        box->setChecked(exclude);
}
