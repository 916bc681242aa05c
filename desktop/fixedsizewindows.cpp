// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixedsizewindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// Follows one fixed-size window through a maximize: lets it take the maximized size while the compositor holds it
// maximized, asks to be restored once that size is on screen, and fixes its size again when it is restored.
class MaximizeUndoer : public QObject
{
    Q_OBJECT

public:
    MaximizeUndoer(QWidget &widget, QWindow &window) : QObject(&widget), m_widget(widget), m_window(&window)
    {
        // Emitted at once when the window itself asks, as its title bar's button does, before the compositor answers;
        // under Qt 6.8 also when the compositor maximizes it unasked, once the window has taken the size given.
        connect(&window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized && !m_lifted && m_widget.minimumSize() == m_widget.maximumSize())
                lift();
        });
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_widget || !m_lifted || !m_window)
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            // The compositor's answers. A maximized state holds until a frame of the maximized size was sent.
            m_restoreDue = m_window->windowStates() & Qt::WindowMaximized;
            if (!m_restoreDue)
                fixSize();
        } else if (event->type() == QEvent::Paint && m_restoreDue && m_widget.size() != m_fixedSize) {
            // The frame being painted goes to the compositor before the event loop runs the queued request.
            m_restoreDue = false;
            QMetaObject::invokeMethod(this, &MaximizeUndoer::askToRestore, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void lift()
    {
        m_fixedSize = m_widget.maximumSize();
        m_lifted = true;
        // The maximum first: Qt 6.8 resizes a window to its limits as they change, and the compositor may have given
        // it the maximized size already.
        m_window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        m_window->setMinimumSize(QSize(0, 0));
    }

    void askToRestore()
    {
        if (m_window)
            m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMaximized);
    }

    void fixSize()
    {
        m_lifted = false;
        m_window->setMinimumSize(m_fixedSize);
        m_window->setMaximumSize(m_fixedSize);
    }

    QWidget &m_widget;
    QPointer<QWindow> m_window;
    QSize m_fixedSize;
    bool m_lifted = false;
    bool m_restoreDue = false;
};

// Gives every window that shows an undoer of its own.
class WindowWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget->windowHandle() &&
            !widget->findChild<MaximizeUndoer *>(QString(), Qt::FindDirectChildrenOnly))
            new MaximizeUndoer(*widget, *widget->windowHandle());
        return false;
    }
};

} // namespace

void keepFixedSizeWindowsUnmaximized()
{
    if (!QGuiApplication::platformName().startsWith(u"wayland"_s))
        return;
    qApp->installEventFilter(new WindowWatcher(qApp));
}

#include "fixedsizewindows.moc"
