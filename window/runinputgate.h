// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>
#include <vector>

class QCheckBox;
class QEvent;
class QWidget;

// While a run moves the files, the window keeps answering the desktop and drawing itself, and the user's input
// waits: the mouse, the keys, the wheel and a close request act once the run has ended, in the order they came. The
// boxes under "Exceptions" keep the state they had when the run began, since the moving thread reads their switches.
class RunInputGate : public QObject
{
public:
    // Holds back the input to window from now until the gate goes.
    explicit RunInputGate(QWidget &window);
    // Lets the input held back act, once control is back in the event loop.
    ~RunInputGate() override;
    Q_DISABLE_COPY_MOVE(RunInputGate)

    // A run holds the window's input back.
    static bool isHolding() { return s_holding; }

    // Handles what keeps the window alive, its repaints and the desktop's pings, and nothing of the user's.
    static void keepWindowAlive();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldEvent
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    struct HeldBox
    {
        QPointer<QCheckBox> box;
        Qt::CheckState state;
        QSignalBlocker blocker;
    };

    static bool s_holding;

    QWidget &m_window;
    std::vector<HeldEvent> m_events;
    std::vector<HeldBox> m_boxes;
    bool m_closeRequested = false;
};
