// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblepopups.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QList>
#include <QWidget>

namespace {

// Marks a popup offered.
constexpr char offered[] = "offeredToScreenReaders";

// The popups of a window, in the order they were offered, that show.
QList<QWidget *> shownPopups(const QWidget &window)
{
    QList<QWidget *> shown;
    for (QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property(offered).toBool() && child->isVisible())
            shown.append(child);
    }
    return shown;
}

// The main window with its parts, as Qt lists them, then the popups offered that show.
class WindowWithPopups : public QAccessibleWidget
{
public:
    explicit WindowWithPopups(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + int(shownPopups(*widget()).size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int parts = QAccessibleWidget::childCount();
        if (index < parts)
            return QAccessibleWidget::child(index);
        const QList<QWidget *> popups = shownPopups(*widget());
        return index - parts < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index - parts))
                                             : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const int part = QAccessibleWidget::indexOfChild(child); part >= 0 || !child)
            return part;
        const qsizetype popup = shownPopups(*widget()).indexOf(qobject_cast<QWidget *>(child->object()));
        return popup < 0 ? -1 : QAccessibleWidget::childCount() + int(popup);
    }
};

QAccessibleInterface *windowWithPopups(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isWindow() || widget->property(offered).toBool())
        return nullptr;
    for (const QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property(offered).toBool())
            return new WindowWithPopups(widget);
    }
    return nullptr;
}

// Tells a screen reader that the window gained the popup as a part when it shows, and lost it when it hides: on
// AT-SPI the window's children-changed events. As it hides, the focus that the screen reader followed to its
// entries goes back to the control the popup serves, which Qt gives the keyboard again without telling.
class ComingAndGoing : public QObject
{
public:
    explicit ComingAndGoing(QWidget &popup) : QObject(&popup), m_popup(popup) { popup.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        const bool shown = event->type() == QEvent::Show;
        QAccessibleEvent told(&m_popup, shown ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&told);
        if (QWidget *served = m_popup.focusProxy(); !shown && served && served->hasFocus()) {
            QAccessibleEvent focus(served, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return false;
    }

private:
    QWidget &m_popup;
};

} // namespace

void offerToScreenReaders(QWidget &popup, QWidget &window)
{
    QAccessible::installFactory(windowWithPopups);
    // Still a popup window, now with a parent, whose part its interface calls itself.
    popup.setParent(&window, popup.windowFlags());
    popup.setProperty(offered, true);
    new ComingAndGoing(popup);
    // Qt may have made the window's interface while the window was being built, before it had a popup to offer;
    // made again, it offers it.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&window);
        made && !dynamic_cast<WindowWithPopups *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
