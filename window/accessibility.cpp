// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "focusmark.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <utility>

namespace {

// Enter clicks the button when it comes up, as Space and the mouse do, so that a held Enter cannot also answer the
// confirmation that the click opens. A release whose press went elsewhere, such as to that confirmation, does nothing.
class EnterClicks : public QObject
{
    Q_OBJECT

public:
    EnterClicks(QAbstractButton &button, const QList<QWidget *> &keyed) : QObject(&button), m_button(button)
    {
        for (QWidget *widget : keyed)
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            m_pressedOn = nullptr;
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->isAutoRepeat())
                return false;
            if (event->type() == QEvent::KeyPress) {
                m_pressedOn = isEnter(*key) ? watched : nullptr;
            } else if (isEnter(*key) && m_pressedOn == watched) {
                m_pressedOn = nullptr;
                m_button.click();
                return true;
            }
        }
        return false;
    }

private:
    static bool isEnter(const QKeyEvent &key)
    {
        return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
               (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    QAbstractButton &m_button;
    QObject *m_pressedOn = nullptr;
};

// A held key answers no question of the run: each box that warns that a sort cannot be undone is answered by a key
// pressed for it, not by the repeats of one held down since the box before.
class DeliberateAnswers : public QObject
{
    Q_OBJECT

public:
    explicit DeliberateAnswers(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        return widget && qobject_cast<QMessageBox *>(widget->window());
    }
};

// Home and End keep showing the top and the end of the log, now with the caret there; with a modifier, and every
// other key, they move the caret as in any text.
class LogEnds : public QObject
{
    Q_OBJECT

public:
    explicit LogEnds(QPlainTextEdit &pane) : QObject(&pane), m_pane(pane) { pane.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() != Qt::NoModifier || (key->key() != Qt::Key_Home && key->key() != Qt::Key_End))
            return false;
        m_pane.moveCursor(key->key() == Qt::Key_Home ? QTextCursor::Start : QTextCursor::End);
        return true;
    }

private:
    QPlainTextEdit &m_pane;
};

// The buttons that do nothing when pressed stay out of the keyboard's way and are not offered as focusable; a click on
// them no longer takes the focus from where it was either. The second "Linux Support" lies under the title block,
// where no one can see it: hidden, it is not offered at all.
void takeIdleButtonsOutOfTheWay(const Ui::MainWindow &form)
{
    for (QWidget *idle : {form.documentation_link, form.githubLink_4, form.githubLink_5, form.advanceConfig,
                          form.pushButton_6, form.pushButton, form.pushButton_2, form.pushButton_3, form.pushButton_4,
                          form.pushButton_7, form.pushButton_5})
        idle->setFocusPolicy(Qt::NoFocus);
    form.githubLink_5->hide();
}

// Tab goes the way the window reads: the work area, the boxes from the top, the header links; the path field first.
void setTabStops(const Ui::MainWindow &form)
{
    QList<QWidget *> stops = {form.directoryLineEdit, form.sortButton, form.outputTextEdit};
    stops += {form.All,   form.Documents,  form.Images,      form.Audios,      form.Videos,
              form.Codes, form.PlainFiles, form.SystemFiles, form.Executables, form.Shortcuts};
    stops += {form.githubLink, form.update_link};
    for (qsizetype stop = 1; stop < stops.size(); ++stop)
        QWidget::setTabOrder(stops[stop - 1], stops[stop]);
    form.directoryLineEdit->setFocus();
}

// Names that speech says as words, where the visible text is a symbol, a word cut by one, or missing.
void nameForSpeech(const Ui::MainWindow &form)
{
    form.logo_pic->setAccessibleName(MainWindow::tr("Quillmar"));
    form.directoryLineEdit->setAccessibleName(MainWindow::tr("Directory to sort"));
    form.sortButton->setAccessibleName(MainWindow::tr("Start Sort"));
    form.sortButton->setAccessibleDescription(
        MainWindow::tr("Asks for confirmation, then moves the directory's files into sub-folders"));
    // The path field's list of folders is read entry by entry, each by its name.
    if (auto *folders = form.directoryLineEdit->findChild<QCompleter *>(QString(), Qt::FindDirectChildrenOnly))
        folders->popup()->setAccessibleName(MainWindow::tr("Folders"));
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

void setUpAccessibility(MainWindow &window, const Ui::MainWindow &form)
{
    takeIdleButtonsOutOfTheWay(form);
    setTabStops(form);
    new EnterClicks(*form.sortButton, {form.directoryLineEdit, form.sortButton});
    new DeliberateAnswers(&window);
    form.outputTextEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    new LogEnds(*form.outputTextEdit);
    nameForSpeech(form);
    new FocusMark(window);
}

void announceClosingLine(const Ui::MainWindow &form)
{
    const QString line = form.outputTextEdit->document()->lastBlock().text();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(form.outputTextEdit, line);
    QAccessible::updateAccessibility(&announcement);
#else
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->window() != form.outputTextEdit->window())
        focused = form.outputTextEdit->window()->focusWidget();
    if (focused)
        SpokenDescription::say(*focused, line);
#endif
}

#include "accessibility.moc"
