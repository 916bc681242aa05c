// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow_switches.h"

#include "categories.h"
#include "mainwindow.h"
#include "tables.h"
#include "ui_mainwindow.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using CategoryBoxMember = QCheckBox *Ui_MainWindow::*;

struct CategoryBox
{
    CategoryBoxMember box;
    Category category;
};

// Each box under "Exceptions" with the category whose switch it drives, in the order that "All" sets them.
constexpr std::array<CategoryBox, 9> categoryBoxes{{
    {&Ui_MainWindow::Documents, Category::Documents},
    {&Ui_MainWindow::Images, Category::Images},
    {&Ui_MainWindow::Audios, Category::Audios},
    {&Ui_MainWindow::Videos, Category::Videos},
    {&Ui_MainWindow::Codes, Category::ProgrammingLanguages},
    {&Ui_MainWindow::SystemFiles, Category::SystemFiles},
    {&Ui_MainWindow::PlainFiles, Category::PlainFiles},
    {&Ui_MainWindow::Executables, Category::Executables},
    {&Ui_MainWindow::Shortcuts, Category::Shortcuts},
}};

// Found while compiling: a box that the table does not pair with a category does not build.
consteval Category categoryOf(CategoryBoxMember box)
{
    const auto *found = std::ranges::find(categoryBoxes, box, &CategoryBox::box);
    if (found == categoryBoxes.end())
        throw "a box under Exceptions without a category";
    return found->category;
}

// Each box reads its own state: the form connects these slots by name, without the signal's argument.
template <CategoryBoxMember box> void followBox(const Ui::MainWindow &ui)
{
    static constexpr Category category = categoryOf(box);
    FileCategory[std::string(nameOf(category))] = (ui.*box)->isChecked();
}

} // namespace

void setCategoryBoxes(Ui::MainWindow &ui, bool checked)
{
    for (const CategoryBox &entry : categoryBoxes)
        (ui.*entry.box)->setChecked(checked);
}

void MainWindow::on_Videos_toggled()
{
    followBox<&Ui_MainWindow::Videos>(*ui);
}

void MainWindow::on_Documents_toggled()
{
    followBox<&Ui_MainWindow::Documents>(*ui);
}

void MainWindow::on_Images_toggled()
{
    followBox<&Ui_MainWindow::Images>(*ui);
}

void MainWindow::on_Audios_toggled()
{
    followBox<&Ui_MainWindow::Audios>(*ui);
}

void MainWindow::on_Codes_toggled()
{
    followBox<&Ui_MainWindow::Codes>(*ui);
}

void MainWindow::on_SystemFiles_toggled()
{
    followBox<&Ui_MainWindow::SystemFiles>(*ui);
}

void MainWindow::on_PlainFiles_toggled()
{
    followBox<&Ui_MainWindow::PlainFiles>(*ui);
}

void MainWindow::on_Executables_toggled()
{
    followBox<&Ui_MainWindow::Executables>(*ui);
}

void MainWindow::on_Shortcuts_toggled()
{
    followBox<&Ui_MainWindow::Shortcuts>(*ui);
}

void MainWindow::on_All_stateChanged(int checked)
{
    // A partial state counts as checked. Boxes already in that state emit nothing, so a second run changes nothing.
    setCategoryBoxes(*ui, checked != Qt::Unchecked);
}
