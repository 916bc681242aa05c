// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pathfield.h"

#include "foldercompleter.h"

#include <QByteArray>
#include <QDropEvent>
#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QUrl>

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
        return mime.text();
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

// A drop replaces the field's text instead of going in where the mouse lets go, which would run two paths together,
// and accepts file managers that offer only text/uri-list. Text dragged within the field moves as in any field.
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
        if (drop->source() == &m_field)
            return false;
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
    new FolderDrops(field);
    new FolderCompleter(field);
}

#include "pathfield.moc"
