// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "busywindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <cstdlib>

bool BusyWindow::s_busy = false;

namespace {

// Dimmed, the window's white text on its dark greys and purple still reads at 4.5:1 or more.
constexpr qreal dimmedOpacity = 0.65;

} // namespace

BusyWindow::BusyWindow(QWidget &window, const QList<QWidget *> &controls)
    : m_window(window), m_windowCursor(window.cursor()), m_focus(window.focusWidget())
{
    s_busy = true;
    // A program that sets a box while the run goes on sets no switch; the box gets its state back afterwards.
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        m_boxes.push_back({box, box->checkState(), QSignalBlocker(box)});
    window.setCursor(Qt::BusyCursor);
    for (QWidget *control : controls) {
        Control &kept = m_controls.emplace_back(Control{control, control->isEnabled(), std::nullopt});
        if (control->testAttribute(Qt::WA_SetCursor)) {
            kept.cursor = control->cursor();
            control->setCursor(Qt::BusyCursor);
        }
        // Disabled, a control gives the focus on to the next one that takes it: in the end the pane.
        control->setEnabled(false);
        auto *dimmed = new QGraphicsOpacityEffect(control);
        dimmed->setOpacity(dimmedOpacity);
        control->setGraphicsEffect(dimmed);
    }
    window.installEventFilter(this);
}

BusyWindow::~BusyWindow()
{
    m_window.removeEventFilter(this);
    for (const Control &control : m_controls) {
        if (!control.widget)
            continue;
        control.widget->setGraphicsEffect(nullptr);
        control.widget->setEnabled(control.enabled);
        if (control.cursor)
            control.widget->setCursor(*control.cursor);
    }
    m_window.setCursor(m_windowCursor);
    for (const Box &held : m_boxes) {
        if (held.box)
            held.box->setCheckState(held.state);
    }
    m_boxes.clear();
    if (m_focus && m_focus->isEnabled() && m_focus->window() == &m_window)
        m_focus->setFocus(Qt::OtherFocusReason);
    if (m_closeRequestedAt)
        QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
    s_busy = false;
}

QWidget &BusyWindow::focusAfterwards() const
{
    if (m_focus)
        return *m_focus;
    QWidget *focused = m_window.focusWidget();
    return focused ? *focused : m_window;
}

void BusyWindow::keepAlive()
{
    QCoreApplication::processEvents();
}

void BusyWindow::endProgram() const
{
    m_window.hide();
    keepAlive();
    std::quick_exit(EXIT_SUCCESS);
}

bool BusyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || watched != &m_window)
        return false;
    event->ignore();
    if (!m_closeRequestedAt)
        m_closeRequestedAt = Clock::now();
    return true;
}
