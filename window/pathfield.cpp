// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathfield.h"

#include "foldercompleter.h"
#include "folderpath.h"

#include <QByteArray>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QValidator>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first URL of a text/uri-list; lines beginning with '#' are comments there.
std::optional<QUrl> firstUrl(const QMimeData &mime)
{
    for (const QByteArray &line : mime.data(u"text/uri-list"_s).split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            return QUrl::fromEncoded(uri);
    }
    return std::nullopt;
}

// What a drop puts into the field: the first dropped URL's local path, or its URI where that path cannot be written
// as text (a name that is no UTF-8), which the run decodes to the very bytes; else the dropped text as it is, which
// the run reads as it reads a paste.
std::optional<QString> droppedText(const QMimeData &mime)
{
    if (const std::optional<QUrl> url = firstUrl(mime)) {
        if (!url->isLocalFile())
            return url->toString(QUrl::FullyEncoded);
        const QString path = url->toLocalFile();
        const QByteArray bytes = QByteArray::fromPercentEncoding(url->path(QUrl::FullyEncoded).toLatin1());
        return path.toUtf8() == bytes ? path : url->toString(QUrl::FullyEncoded);
    }
    if (mime.hasText())
        return firstLine(mime.text());
    return std::nullopt;
}

// The field only reads the dropped folder's name. A move that a file manager offers is taken as a copy, so that the
// file manager never removes what it dragged.
bool acceptAsCopy(QDropEvent &drop)
{
    if (drop.possibleActions() & Qt::CopyAction)
        drop.setDropAction(Qt::CopyAction);
    else if (drop.possibleActions() & Qt::LinkAction)
        drop.setDropAction(Qt::LinkAction);
    else
        return false;
    drop.accept();
    return true;
}

// The field holds the one line it shows: whatever comes in keeps its first line. Qt keeps every line, draws the breaks
// as blanks, and the run would then sort the first line alone. Rewritten here, the text loses its undo steps; the
// pastes below and the drops never come this way.
class OneLine : public QValidator
{
public:
    explicit OneLine(QLineEdit &field) : QValidator(&field), m_before(field.text())
    {
        connect(&field, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
    }

    State validate(QString &input, int &position) const override
    {
        if (!input.contains(u'\n') && !input.contains(u'\r'))
            return Acceptable;
        // What came in ends at the caret, and begins where the text stops being what it was before: the text
        // before held no line break, so the first one lies in what came in.
        qsizetype kept = 0;
        while (kept < position && kept < m_before.size() && input[kept] == m_before[kept])
            ++kept;
        const qsizetype keptAfter = input.size() - position;
        const QString inserted = firstLine(input.sliced(kept, input.size() - kept - keptAfter));
        input = input.first(kept) + inserted + input.last(keptAfter);
        position = int(kept + inserted.size());
        return Acceptable;
    }

private:
    QString m_before;
};

// A paste from the keys, the context menu or the middle button puts in its first line, as one step that Ctrl+Z
// undoes.
class FirstLinePastes : public QObject
{
public:
    explicit FirstLinePastes(QLineEdit &field) : QObject(&field), m_field(field) { field.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The field is asked only about the events below: others still come while it is being destroyed.
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu) ||
            m_field.isReadOnly())
            return false;
        switch (type) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
                return false;
            paste(QClipboard::Clipboard);
            return true;
        case QEvent::MouseButtonRelease:
            // The press has put the caret where the button went down.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            m_field.deselect();
            paste(QClipboard::Selection);
            return true;
        case QEvent::ContextMenu: {
            QMenu *menu = m_field.createStandardContextMenu();
            for (QAction *action : menu->actions()) {
                // Qt 6.4 connects the menu's actions by their signatures, later versions by their members.
                if (disconnect(action, SIGNAL(triggered()), &m_field, SLOT(paste())) ||
                    disconnect(action, &QAction::triggered, &m_field, &QLineEdit::paste))
                    connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    void paste(QClipboard::Mode mode)
    {
        const QString line = firstLine(QGuiApplication::clipboard()->text(mode));
        if (line.isEmpty() && !m_field.hasSelectedText())
            return;
        endUndoStep();
        m_field.insert(line);
        endUndoStep();
    }

    // The field ends an undo step where its caret moves; typing and a paste would otherwise be undone together.
    void endUndoStep()
    {
        if (m_field.hasSelectedText() || m_field.text().isEmpty())
            return;
        const int at = m_field.cursorPosition();
        m_field.setCursorPosition(at > 0 ? at - 1 : at + 1);
        m_field.setCursorPosition(at);
    }

    QLineEdit &m_field;
};

// A drop replaces the field's text instead of going in where the mouse lets go, which would run two paths together,
// and accepts file managers that offer only text/uri-list. Every drop comes from elsewhere: the field, as Qt's line
// edits are, starts no drag of its own text.
class FolderDrops : public QObject
{
    Q_OBJECT

public:
    explicit FolderDrops(QLineEdit &field) : QObject(&field), m_field(field) { field.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QString> text = m_field.isReadOnly() ? std::nullopt : droppedText(*drop->mimeData());
        if (!text || !acceptAsCopy(*drop)) {
            drop->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            // Replaced as a whole, so that Ctrl+Z brings back what was there.
            m_field.selectAll();
            m_field.insert(*text);
            m_field.setFocus(Qt::OtherFocusReason);
        }
        return true;
    }

private:
    QLineEdit &m_field;
};

} // namespace

void setUpPathField(QLineEdit &field)
{
    field.setValidator(new OneLine(field));
    new FirstLinePastes(field);
    new FolderDrops(field);
    new FolderCompleter(field);
}

#include "pathfield.moc"
