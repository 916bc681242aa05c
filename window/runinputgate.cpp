// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runinputgate.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QWidget>

bool RunInputGate::s_holding = false;

namespace {

// What a user does with the mouse, the keys, a pen or a finger, wherever it comes from: the desktop, or a program that
// sends such events. The desktop's own are held back by Qt until the run ends; the others come through here.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool isDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

RunInputGate::RunInputGate(QWidget &window) : m_window(window)
{
    s_holding = true;
    // A program that sets a box while the run goes on sets no switch; the box gets its state back afterwards.
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        m_boxes.push_back({box, box->checkState(), QSignalBlocker(box)});
    qApp->installEventFilter(this);
}

RunInputGate::~RunInputGate()
{
    qApp->removeEventFilter(this);
    for (const HeldBox &held : m_boxes) {
        if (held.box)
            held.box->setCheckState(held.state);
    }
    m_boxes.clear();
    for (HeldEvent &held : m_events) {
        if (held.receiver)
            QCoreApplication::postEvent(held.receiver, held.event.release());
    }
    if (m_closeRequested)
        QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
    s_holding = false;
}

void RunInputGate::keepWindowAlive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool RunInputGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (isUserInput(type)) {
        m_events.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    // A drag offered now finds the window closed to it; nothing is dropped later.
    if (isDrop(type)) {
        event->ignore();
        return true;
    }
    // The window closes once the summary is written, never midway.
    if (type == QEvent::Close && watched == &m_window) {
        event->ignore();
        m_closeRequested = true;
        return true;
    }
    return false;
}
