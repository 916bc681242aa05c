// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "focusmark.h"

#include "darklook.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ringWidth = 2;
// Between the ring and the control, so that the control's own border still shows.
constexpr int gap = 1;
constexpr int margin = ringWidth + gap;

} // namespace

FocusMark::FocusMark(QWidget &window) : QFocusFrame(&window)
{
    setObjectName(u"focusMark"_s);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusMark::follow(QWidget *focused)
{
    QWidget *window = parentWidget();
    if (!focused || !window->isAncestorOf(focused) || !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        hide();
        return;
    }
    QRect control(focused->mapTo(window, QPoint(0, 0)), focused->size());
    // A box's row is wider than its indicator and label: the ring goes round those, clear of the "?" beside them.
    if (qobject_cast<QCheckBox *>(focused))
        control.setWidth(std::min(control.width(), focused->sizeHint().width()));
    setGeometry(control.adjusted(-margin, -margin, margin, margin));
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(margin, margin, -margin, -margin))));
    raise();
    show();
}

void FocusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(focusBlue), ringWidth));
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(ringWidth / 2.0, ringWidth / 2.0, -ringWidth / 2.0, -ringWidth / 2.0), margin + 2,
        margin + 2);
}
