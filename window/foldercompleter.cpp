// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "foldercompleter.h"

#include "clickthrough.h"
#include "darklook.h"
#include "folderreader.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

#include <algorithm>
#include <utility>

FolderCompleter::FolderCompleter(QLineEdit &field)
    : QCompleter(&field), m_field(field), m_folders(new QStringListModel(this)), m_reader(new FolderReader(this))
{
    setModel(m_folders);
    setCompletionMode(QCompleter::PopupCompletion);
    setModelSorting(QCompleter::CaseSensitivelySortedModel);
    // Each row as high as the first: the list lays out a folder of 20,000 sub-folders without measuring each.
    if (auto *rows = qobject_cast<QListView *>(popup()))
        rows->setUniformItemSizes(true);
    giveFieldLook(*popup());
    new ClickThrough(*popup(), field);
    // Not the field's own completer: that one would show the list after every key, even while it offers only what
    // is typed already.
    setWidget(&field);
    connect(&field, &QLineEdit::textEdited, this, &FolderCompleter::edited);
    connect(this, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &name) { take(m_listedFolder + name); });
    connect(m_reader, &FolderReader::listed, this, &FolderCompleter::listed);
}

FolderCompleter::~FolderCompleter() = default;

bool FolderCompleter::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: asked for while Qt makes the list, popup() would make it once more.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched == popup() &&
        keyOnList(*static_cast<QKeyEvent *>(event)))
        return true;
    return QCompleter::eventFilter(watched, event);
}

bool FolderCompleter::keyOnList(QKeyEvent &key)
{
    const bool enter = (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                       (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (key.type() == QEvent::KeyRelease) {
        // The field takes the release of an Enter whose press went on to it: the window system may still bring
        // the release here, to the list it was grabbed for, after the press closed it.
        if (enter)
            QCoreApplication::sendEvent(&m_field, &key);
        return enter;
    }
    if (enter) {
        // A held Enter takes the chosen entry once, and neither closes the list offered next nor starts a run.
        if (key.isAutoRepeat())
            return true;
        if (popup()->currentIndex().isValid())
            return false;
        m_dismissed = true;
        popup()->hide();
        QCoreApplication::sendEvent(&m_field, &key);
        return true;
    }
    if (key.key() == Qt::Key_Tab && key.modifiers() == Qt::NoModifier) {
        completeByTab();
        return true;
    }
    if (key.matches(QKeySequence::Cancel))
        m_dismissed = true;
    return false;
}

void FolderCompleter::edited(const QString &text)
{
    m_dismissed = false;
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash < 0) {
        popup()->hide();
        return;
    }
    const QString folder = text.left(slash + 1);
    if (folder == m_listedFolder) {
        offer();
        // Read again should its names have changed since.
        m_reader->read(folder, m_listedStamp);
        return;
    }
    popup()->hide();
    m_reader->read(folder, std::nullopt);
}

void FolderCompleter::listed(const QString &folderText, const QStringList &names,
                             const std::optional<FolderStamp> &stamp)
{
    const QString text = m_field.text();
    if (text.left(text.lastIndexOf(u'/') + 1) != folderText)
        return;
    const bool same = folderText == m_listedFolder && names == m_listedNames;
    m_listedFolder = folderText;
    m_listedStamp = stamp;
    if (same)
        return;
    m_listedNames = names;
    m_shownNames = names;
    m_shownNames.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    offer();
}

void FolderCompleter::offer()
{
    const QString text = m_field.text();
    const QString name = text.sliced(text.lastIndexOf(u'/') + 1);
    if (const QStringList &names = name.startsWith(u'.') ? m_listedNames : m_shownNames;
        m_folders->stringList() != names)
        m_folders->setStringList(names);
    setCaseSensitivity(Qt::CaseSensitive);
    setCompletionPrefix(name);
    if (completionCount() == 0) {
        setCaseSensitivity(Qt::CaseInsensitive);
        setCompletionPrefix(name);
    }
    // Nothing to offer when no folder goes on from the name, or the one that does is what is typed.
    if (m_dismissed || !m_field.hasFocus() || completionCount() == 0 ||
        (completionCount() == 1 && currentCompletion() == name)) {
        popup()->hide();
        return;
    }
    complete();
    fitWholeRows();
}

void FolderCompleter::take(const QString &folder)
{
    m_field.setText(folder + u'/');
    edited(m_field.text());
}

void FolderCompleter::completeByTab()
{
    if (const QModelIndex chosen = popup()->currentIndex(); chosen.isValid()) {
        take(m_listedFolder + chosen.data().toString());
        return;
    }
    const int entries = completionCount();
    QString common;
    for (int row = 0; setCurrentRow(row); ++row) {
        const QString entry = currentCompletion();
        if (row == 0)
            common = entry;
        else
            common.truncate(std::ranges::mismatch(std::as_const(common), entry).in1 - common.cbegin());
    }
    if (entries == 1) {
        take(m_listedFolder + common);
        return;
    }
    // In the letter case of the entries, which may be another than typed.
    if (common.size() < completionPrefix().size() || common == completionPrefix())
        return;
    m_field.setText(m_listedFolder + common);
    offer();
}

void FolderCompleter::fitWholeRows()
{
    QAbstractItemView *list = popup();
    const int rowHeight = list->sizeHintForRow(0);
    if (rowHeight <= 0)
        return;
    const int frame = 2 * list->frameWidth();
    QRect shown = list->geometry();
    const int rows = std::clamp((shown.height() - frame) / rowHeight, 1, completionCount());
    const int height = rows * rowHeight + frame;
    if (height == shown.height())
        return;
    // Below the field it keeps its top; above the field, where the screen leaves no room below, its bottom.
    if (shown.top() < m_field.mapToGlobal(QPoint(0, 0)).y())
        shown.setTop(shown.bottom() + 1 - height);
    else
        shown.setHeight(height);
    list->setGeometry(shown);
}
