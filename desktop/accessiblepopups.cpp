// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblepopups.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

QList<QPointer<QWidget>> &offered()
{
    static QList<QPointer<QWidget>> popups;
    return popups;
}

QList<QWidget *> shownPopups()
{
    QList<QWidget *> shown;
    for (const QPointer<QWidget> &popup : std::as_const(offered())) {
        if (popup && popup->isVisible())
            shown.append(popup);
    }
    return shown;
}

// The application with its windows, as Qt lists them, then the popups offered that show.
class ApplicationWithPopups : public QAccessibleApplication
{
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(shownPopups().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QWidget *> popups = shownPopups();
        return index - windows < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index - windows))
                                               : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const int window = QAccessibleApplication::indexOfChild(child); window >= 0 || !child)
            return window;
        const qsizetype popup = shownPopups().indexOf(qobject_cast<QWidget *>(child->object()));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + int(popup);
    }
};

QAccessibleInterface *applicationWithPopups(const QString &, QObject *object)
{
    return object == qApp ? new ApplicationWithPopups : nullptr;
}

// Tells a screen reader that the application gained the popup as a child when it shows, and lost it when it hides:
// on AT-SPI the application's children-changed events, as for a window that opens and closes.
class ComingAndGoing : public QObject
{
public:
    explicit ComingAndGoing(QWidget &popup) : QObject(&popup) { popup.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            QAccessibleEvent told(watched, event->type() == QEvent::Show ? QAccessible::ObjectCreated
                                                                         : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&told);
        }
        return false;
    }
};

} // namespace

void offerToScreenReaders(QWidget &popup)
{
    QAccessible::installFactory(applicationWithPopups);
    if (!offered().contains(&popup)) {
        offered().removeIf([](const QPointer<QWidget> &gone) { return gone.isNull(); });
        offered().append(&popup);
        new ComingAndGoing(popup);
    }
}
