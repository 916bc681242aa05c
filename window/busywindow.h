// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSignalBlocker>

#include <chrono>
#include <optional>
#include <vector>

class QCheckBox;
class QEvent;
class QWidget;

// While a run goes on, the window shows that it takes no input: the controls that start or change a run are
// disabled and dimmed, with a busy pointer over the window, and what the user types or clicks at them meanwhile is
// dropped, never kept for later. The log pane stays scrollable and its text selectable. The boxes keep the state
// they had when the run began, since the moving thread reads their switches: a program that sets one meanwhile sets
// no switch, and sees the box set back. A close request stops the run instead of closing the window, which closes
// once the run has written its closing line. Afterwards the controls are as they were, the focus included.
class BusyWindow : public QObject
{
public:
    using Clock = std::chrono::steady_clock;

    BusyWindow(QWidget &window, const QList<QWidget *> &controls);
    ~BusyWindow() override;
    Q_DISABLE_COPY_MOVE(BusyWindow)

    // A run goes on.
    static bool isBusy() { return s_busy; }

    // Handles what came for the window: its repaints, the desktop's pings, what the user does in the pane.
    static void keepAlive();
    // Where the focus is once the window is no longer busy.
    QWidget &focusAfterwards() const;
    // When the close request came that the run has to stop for; nothing while none came.
    std::optional<Clock::time_point> closeRequestedAt() const { return m_closeRequestedAt; }
    // Takes the window off the screen and ends the program without waiting for anything, as for a close request
    // that a folder which no longer answers holds up. A thread that waits for such a folder in the system keeps the
    // process until the folder answers or goes; the window is gone at once all the same.
    [[noreturn]] void endProgram() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Control
    {
        QPointer<QWidget> widget;
        bool enabled;
        // Its own pointer, as the path field's text beam, where it has one.
        std::optional<QCursor> cursor;
    };
    struct Box
    {
        QPointer<QCheckBox> box;
        Qt::CheckState state;
        QSignalBlocker blocker;
    };

    static bool s_busy;

    QWidget &m_window;
    const QCursor m_windowCursor;
    std::vector<Control> m_controls;
    std::vector<Box> m_boxes;
    QPointer<QWidget> m_focus;
    std::optional<Clock::time_point> m_closeRequestedAt;
};
