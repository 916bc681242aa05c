// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

// Answers the message boxes that open while it lives, in order, by clicking their buttons as a user would.
// A box beyond the planned answers is recorded and closed with Escape, so that a test fails instead of hanging.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    explicit ModalAnswerer(QList<QMessageBox::StandardButton> answers, QObject *parent = nullptr);

    const QList<Box> &boxes() const { return m_boxes; }
    // Called with each box while it shows, just before it is answered.
    void beforeAnswering(std::function<void(QMessageBox &)> look) { m_look = std::move(look); }

private:
    void answerActiveBox();

    QList<QMessageBox::StandardButton> m_answers;
    QList<Box> m_boxes;
    QPointer<QMessageBox> m_answered;
    std::function<void(QMessageBox &)> m_look;
    QTimer m_poll;
};
