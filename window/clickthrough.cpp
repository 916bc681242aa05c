// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clickthrough.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

ClickThrough::ClickThrough(QWidget &popup, QWidget &opener) : QObject(&popup), m_popup(popup), m_opener(opener)
{
    // The click is sent on below; Qt must not send it a second time.
    popup.setAttribute(Qt::WA_NoMouseReplay);
    popup.installEventFilter(this);
}

bool ClickThrough::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (m_popup.rect().contains(press->position().toPoint()))
        return false;
    m_popup.hide();
    // Sent on whole, since the release that follows would no longer reach where the press went.
    QWidget *window = m_opener.window();
    if (QWidget *aimed = window->childAt(window->mapFromGlobal(press->globalPosition().toPoint()))) {
        if (aimed->focusPolicy() & Qt::ClickFocus)
            aimed->setFocus(Qt::MouseFocusReason);
        const QPointF at = aimed->mapFromGlobal(press->globalPosition());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(aimed, new QMouseEvent(type, at, press->globalPosition(), press->button(),
                                                               type == QEvent::MouseButtonPress
                                                                   ? press->buttons()
                                                                   : press->buttons() & ~press->button(),
                                                               press->modifiers()));
    }
    return true;
}
