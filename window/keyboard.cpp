// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keyboard.h"

#include "focusmark.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>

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

} // namespace

void setUpKeyboard(MainWindow &window, const Ui::MainWindow &form)
{
    takeIdleButtonsOutOfTheWay(form);
    setTabStops(form);
    new EnterClicks(*form.sortButton, {form.directoryLineEdit, form.sortButton});
    new DeliberateAnswers(&window);
    form.outputTextEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    new LogEnds(*form.outputTextEdit);
    new FocusMark(window);
}

#include "keyboard.moc"
