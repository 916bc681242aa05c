// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenreader.h"

#include "accessiblepopups.h"
#include "accessibletext.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <utility>

namespace {

// Names that speech says as words, where the visible text is a symbol, a word cut by one, or missing.
void nameForSpeech(const Ui::MainWindow &form)
{
    form.logo_pic->setAccessibleName(MainWindow::tr("Quillmar"));
    form.directoryLineEdit->setAccessibleName(MainWindow::tr("Directory to sort"));
    form.sortButton->setAccessibleName(MainWindow::tr("Start Sort"));
    form.sortButton->setAccessibleDescription(
        MainWindow::tr("Asks for confirmation, then moves the directory's files into sub-folders"));
    // The path field's list of folders is read entry by entry, each by its name, and found while it shows.
    if (auto *folders = form.directoryLineEdit->findChild<QCompleter *>(QString(), Qt::FindDirectChildrenOnly)) {
        folders->popup()->setAccessibleName(MainWindow::tr("Folders"));
        offerToScreenReaders(*folders->popup(), *form.directoryLineEdit->window());
    }
    form.outputTextEdit->setAccessibleName(MainWindow::tr("Result Summary"));
    form.outputTextEdit->setAccessibleDescription(
        MainWindow::tr("Every file that moved and every one that could not, read-only"));
    for (QWidget *link : {form.githubLink, form.update_link})
        link->setAccessibleDescription(MainWindow::tr("Opens the project's page in the web browser"));
    // Each "?" after what stands beside it.
    const std::pair<QWidget *, QWidget *> helps[] = {
        {form.pushButton_6, form.label},        {form.pushButton, form.All},
        {form.pushButton_2, form.Codes},        {form.pushButton_3, form.SystemFiles},
        {form.pushButton_4, form.Executables},  {form.pushButton_7, form.Shortcuts},
        {form.pushButton_5, form.advanceConfig}};
    for (const auto &[help, explained] : helps)
        help->setAccessibleName(MainWindow::tr("Help on %1").arg(explained->property("text").toString()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement. Orca says a new description of the control that has the focus, so the
// closing line is that control's description until the focus leaves it; then its own comes back, once the focus has
// moved on, where Orca no longer says it.
class SpokenDescription : public QObject
{
    Q_OBJECT

public:
    static void say(QWidget &focused, const QString &line)
    {
        auto *spoken = focused.findChild<SpokenDescription *>(QString(), Qt::FindDirectChildrenOnly);
        if (!spoken)
            spoken = new SpokenDescription(focused);
        focused.setAccessibleDescription(line);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            QTimer::singleShot(0, this, [this] {
                m_focused.setAccessibleDescription(m_own);
                deleteLater();
            });
        return false;
    }

private:
    explicit SpokenDescription(QWidget &focused)
        : QObject(&focused), m_focused(focused), m_own(focused.accessibleDescription())
    {
        focused.installEventFilter(this);
    }

    QWidget &m_focused;
    const QString m_own;
};
#endif

} // namespace

void setUpScreenReader(const Ui::MainWindow &form)
{
    giveOwnAccessibleText(*form.directoryLineEdit);
    giveOwnAccessibleText(*form.outputTextEdit);
    nameForSpeech(form);
}

void announceClosingLine(const Ui::MainWindow &form, [[maybe_unused]] QWidget &focusedAfterwards)
{
    const QString line = form.outputTextEdit->document()->lastBlock().text();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // After the focus has come back, which the screen reader says first.
    QTimer::singleShot(0, form.outputTextEdit, [pane = form.outputTextEdit, line] {
        QAccessibleAnnouncementEvent announcement(pane, line);
        QAccessible::updateAccessibility(&announcement);
    });
#else
    // Before the focus comes back: Orca says a description set meanwhile as it says the control, and one changed
    // while the control has the focus not at all, since Qt 6.4 tells the change without the text.
    SpokenDescription::say(focusedAfterwards, line);
#endif
}

#include "screenreader.moc"
