// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "foldercompleter.h"

#include "folderentries.h"
#include "folderpath.h"
#include "openfolder.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <exception>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isFolder(const OpenFolder &folder, const FolderEntries::Entry &entry)
{
    if (entry.type == DT_DIR)
        return true;
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
        return false;
    const std::string name(entry.name);
    struct stat status
    {
    };
    return fstatat(folder.fd(), name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// The names of the folders in the folder that the text up to its last '/' means, sorted; none when it cannot be read.
// A name that is no UTF-8 could not be typed back into the field as it is, and is left out.
QStringList folderNames(const QString &folderText)
{
    const std::optional<std::string> path = meantFolder(folderText);
    if (!path)
        return {};
    QStringList names;
    try {
        const OpenFolder folder = OpenFolder::open(*path);
        for (FolderEntries entries(folder); const auto entry = entries.next();) {
            if (entry->name == "." || entry->name == ".." || !isFolder(folder, *entry))
                continue;
            const QString name = QString::fromUtf8(entry->name.data(), qsizetype(entry->name.size()));
            if (name.toUtf8() == QByteArrayView(entry->name.data(), qsizetype(entry->name.size())))
                names.append(name);
        }
    } catch (const std::exception &) {
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each entry shows its name and completes to the field's text up to the last '/' followed by that name.
class FolderCompleter::Folders : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void set(const QString &folder, const QStringList &names)
    {
        if (folder == m_folder && names == m_names)
            return;
        beginResetModel();
        m_folder = folder;
        m_names = names;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_names.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_names.at(index.row());
        if (role == Qt::EditRole)
            return QString(m_folder + m_names.at(index.row()));
        return {};
    }

private:
    QString m_folder;
    QStringList m_names;
};

// Where the reading threads leave the names they read, for the completer to collect. It outlives the completer when
// a folder does not answer: such a thread is never waited for, so that closing the window is not held up either.
// Only what the mutex guards crosses between the threads, never a string that Qt shares behind the scenes.
struct FolderCompleter::Mailbox
{
    std::mutex mutex;
    std::vector<std::pair<QString, QStringList>> arrived;
};

FolderCompleter::FolderCompleter(QLineEdit &field)
    : QCompleter(&field), m_field(field), m_folders(new Folders(this)), m_mailbox(std::make_shared<Mailbox>())
{
    setModel(m_folders);
    setCompletionMode(QCompleter::PopupCompletion);
    setCaseSensitivity(Qt::CaseSensitive);
    setModelSorting(QCompleter::CaseSensitivelySortedModel);
    // The click that closes the list is sent on below; Qt must not send it a second time.
    popup()->setAttribute(Qt::WA_NoMouseReplay);
    // The field's own dark look, the chosen entry in the light blue of the focus ring.
    popup()->setStyleSheet(u"QListView { background: #303438; color: white; border: 1px solid gray; }"
                           u" QListView::item { padding: 2px 4px; }"
                           u" QListView::item:selected { background: #66b2ff; color: black; }"_s);
    // Not the field's own completer: that one would show the list after every key, even while it offers only what
    // is typed already.
    setWidget(&field);
    connect(&field, &QLineEdit::textEdited, this, &FolderCompleter::edited);
    connect(this, qOverload<const QString &>(&QCompleter::activated), &field, &QLineEdit::setText);
    // Looked for while folders are being read, too seldom to cost anything and often enough to feel immediate.
    m_collecting.setInterval(30);
    connect(&m_collecting, &QTimer::timeout, this, &FolderCompleter::collect);
}

FolderCompleter::~FolderCompleter() = default;

bool FolderCompleter::eventFilter(QObject *watched, QEvent *event)
{
    // A click outside the list closes it and goes on to where it was aimed, so that a click on Start, or on a box,
    // does what it says while the list is open. Qt lets that click end at the list; it is sent on whole, since the
    // release that follows would no longer reach where the press went.
    if (event->type() == QEvent::MouseButtonPress && watched == popup()) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (!popup()->rect().contains(press->position().toPoint())) {
            popup()->hide();
            QWidget *window = m_field.window();
            if (QWidget *aimed = window->childAt(window->mapFromGlobal(press->globalPosition().toPoint()))) {
                if (aimed->focusPolicy() & Qt::ClickFocus)
                    aimed->setFocus(Qt::MouseFocusReason);
                const QPointF at = aimed->mapFromGlobal(press->globalPosition());
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        aimed, new QMouseEvent(type, at, press->globalPosition(), press->button(),
                                               type == QEvent::MouseButtonPress ? press->buttons()
                                                                                : press->buttons() & ~press->button(),
                                               press->modifiers()));
            }
            return true;
        }
    }
    return QCompleter::eventFilter(watched, event);
}

void FolderCompleter::edited(const QString &text)
{
    const qsizetype slash = text.lastIndexOf(u'/');
    const QString folder = text.left(slash + 1);
    if (slash >= 0 && folder == m_listedFolder) {
        offer(text.mid(slash + 1));
        return;
    }
    popup()->hide();
    if (slash < 0 || m_reading.contains(folder))
        return;
    m_reading.insert(folder);
    m_collecting.start();
    // The thread gets a copy of its own, not one that shares its characters with this thread's.
    std::thread([mailbox = m_mailbox, folder = QString(folder.constData(), folder.size())]() mutable {
        QStringList names = folderNames(folder);
        const std::lock_guard lock(mailbox->mutex);
        mailbox->arrived.emplace_back(std::move(folder), std::move(names));
    }).detach();
}

void FolderCompleter::collect()
{
    std::vector<std::pair<QString, QStringList>> arrived;
    {
        const std::lock_guard lock(m_mailbox->mutex);
        arrived.swap(m_mailbox->arrived);
    }
    for (const auto &[folder, names] : arrived)
        listed(folder, names);
    if (m_reading.isEmpty())
        m_collecting.stop();
}

void FolderCompleter::listed(const QString &folder, const QStringList &names)
{
    m_reading.remove(folder);
    const QString text = m_field.text();
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash < 0 || text.left(slash + 1) != folder)
        return;
    m_listedFolder = folder;
    m_listedNames = names;
    offer(text.mid(slash + 1));
}

void FolderCompleter::offer(const QString &name)
{
    QStringList names = m_listedNames;
    if (!name.startsWith(u'.'))
        names.removeIf([](const QString &folder) { return folder.startsWith(u'.'); });
    m_folders->set(m_listedFolder, names);
    const QString text = m_field.text();
    setCompletionPrefix(text);
    // Nothing to offer when no folder goes on from the name, or the one that does is what is typed.
    if (!m_field.hasFocus() || completionCount() == 0 || (completionCount() == 1 && currentCompletion() == text))
        popup()->hide();
    else
        complete();
}
