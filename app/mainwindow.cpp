#include "app/mainwindow.h"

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

    for (QCheckBox *box : {ui->Documents, ui->Audios, ui->Images, ui->Videos, ui->Codes, ui->SystemFiles,
                           ui->PlainFiles, ui->Executables, ui->Shortcuts})
        box->setChecked(false);
    // Every category starts excluded: a first click on Start moves nothing the user has not chosen.
    ui->All->setChecked(true);

    connect(ui->sortButton, &QAbstractButton::clicked, this, &MainWindow::sortFiles);
    connect(ui->All, &QCheckBox::stateChanged, this, &MainWindow::on_All_stateChanged);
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
