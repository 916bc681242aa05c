// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

ModalAnswerer::ModalAnswerer(QList<QMessageBox::StandardButton> answers, QObject *parent)
    : QObject(parent), m_answers(std::move(answers))
{
    // A modal box runs its own event loop, so only a timer can reach it.
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &ModalAnswerer::answerActiveBox);
    m_poll.start();
}

void ModalAnswerer::answerActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box == m_answered || !box->isVisible())
        return;
    m_answered = box;
    m_boxes.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    if (m_look)
        m_look(*box);
    if (m_answers.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    QAbstractButton *button = box->button(m_answers.takeFirst());
    if (!button) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}
