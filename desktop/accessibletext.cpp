// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibletext.h"

#include "textunits.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a screen reader asks of a control's text, answered from the paragraphs and lines, the one selection and the
// caret that each control gives.
class ControlText : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    using QAccessibleTextInterface::text;
    using QAccessibleWidget::text;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return answer(unitAt(offset, boundary), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        std::optional<TextRange> unit = unitAt(offset, boundary);
        if (unit)
            unit = unit->start == 0 || boundary == QAccessible::NoBoundary ? TextRange{0, 0}
                                                                           : unitAround(unit->start - 1, boundary);
        return answer(unit, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        std::optional<TextRange> unit = unitAt(offset, boundary);
        if (unit) {
            const int count = characterCount();
            unit = unit->end >= count || boundary == QAccessible::NoBoundary ? TextRange{count, count}
                                                                             : unitAround(unit->end, boundary);
        }
        return answer(unit, startOffset, endOffset);
    }

    // The control draws its whole text in one font: one run, which a screen reader joins into the whole line.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        const QFont font = widget()->font();
        QString attributes = u"font-family:\"%1\";"_s.arg(font.family());
        if (font.pointSizeF() > 0)
            attributes += u"font-size:%1pt;"_s.arg(font.pointSizeF());
        return attributes;
    }

    int selectionCount() const override { return selected() ? 1 : 0; }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        // No selection: Qt's bridge answers with the caret.
        *startOffset = *endOffset = -1;
        if (const std::optional<TextRange> range = selected(); range && selectionIndex == 0) {
            *startOffset = int(range->start);
            *endOffset = int(range->end);
        }
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            select(startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            deselect();
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }

protected:
    explicit ControlText(QWidget &control) : QAccessibleWidget(&control, QAccessible::EditableText) {}

    // The paragraph and the line that hold the character at offset, which lies inside the text.
    virtual TextRange paragraphAround(int offset) const = 0;
    virtual TextRange lineAround(int offset) const = 0;

    // Qt's state of the widget, with what a text control adds to it.
    QAccessible::State textState(bool readOnly) const
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = readOnly;
        state.editable = !readOnly;
        state.selectableText = true;
        return state;
    }

    virtual std::optional<TextRange> selected() const = 0;
    virtual void select(int startOffset, int endOffset) = 0;
    virtual void deselect() = 0;

private:
    // The unit at offset, which lies inside the text.
    TextRange unitAround(int offset, QAccessible::TextBoundaryType boundary) const
    {
        switch (boundary) {
        case QAccessible::LineBoundary:
            return lineAround(offset);
        case QAccessible::ParagraphBoundary:
            return paragraphAround(offset);
        case QAccessible::NoBoundary:
            return {0, characterCount()};
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            break;
        }
        const TextRange paragraph = paragraphAround(offset);
        const TextUnit unit = boundary == QAccessible::CharBoundary   ? TextUnit::Character
                              : boundary == QAccessible::WordBoundary ? TextUnit::Word
                                                                      : TextUnit::Sentence;
        const TextRange within =
            textUnitAround(text(int(paragraph.start), int(paragraph.end)), offset - paragraph.start, unit);
        return {paragraph.start + within.start, paragraph.start + within.end};
    }

    // Nothing for an offset outside the text. The caret after the last character has no character there, but the
    // word, sentence or line the text ends with, which a screen reader says as the caret arrives there.
    std::optional<TextRange> unitAt(int offset, QAccessible::TextBoundaryType boundary) const
    {
        const int count = characterCount();
        if (offset < 0 || offset > count)
            return std::nullopt;
        if (offset < count)
            return unitAround(offset, boundary);
        if (count == 0 || boundary == QAccessible::CharBoundary)
            return TextRange{count, count};
        return unitAround(count - 1, boundary);
    }

    QString answer(std::optional<TextRange> unit, int *startOffset, int *endOffset) const
    {
        if (!unit) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = int(unit->start);
        *endOffset = int(unit->end);
        return text(*startOffset, *endOffset);
    }
};

class FieldText : public ControlText, public QAccessibleEditableTextInterface
{
public:
    explicit FieldText(QLineEdit &field) : ControlText(field)
    {
        addControllingSignal(u"textChanged(QString)"_s);
        addControllingSignal(u"returnPressed()"_s);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return ControlText::interface_cast(type);
    }

    // Its value is what the field shows, hidden as it hides it; the placeholder describes a field that has no
    // description of its own, as in Qt's own interface.
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return field().displayText();
        const QString text = QAccessibleWidget::text(type);
        return text.isEmpty() && type == QAccessible::Description ? field().placeholderText() : text;
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
            return;
        }
        QString value = text;
        int position = 0;
        if (!field().validator() || field().validator()->validate(value, position) == QValidator::Acceptable)
            field().setText(value);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = textState(field().isReadOnly());
        state.passwordEdit = field().echoMode() != QLineEdit::Normal;
        return state;
    }

    int characterCount() const override { return int(field().displayText().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        startOffset = std::max(startOffset, 0);
        if (endOffset <= startOffset)
            return {};
        return field().displayText().mid(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return field().cursorPosition(); }
    void setCursorPosition(int position) override { field().setCursorPosition(position); }

    QRect characterRect(int offset) const override
    {
        const QString shown = field().displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        QTextLayout layout(shown, field().font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The field's caret, drawn in the middle of the box it gives, tells where its text starts, scrolled as the
        // field has it.
        const QRect caret = field().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal origin = caret.left() + caret.width() / 2.0 - line.cursorToX(field().cursorPosition());
        const qreal from = line.cursorToX(offset);
        const qreal to = line.cursorToX(offset + 1);
        const QRect character(QPoint(qRound(origin + std::min(from, to)), caret.top()),
                              QPoint(qRound(origin + std::max(from, to)) - 1, caret.bottom()));
        return {field().mapToGlobal(character.topLeft()), character.size()};
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return field().cursorPositionAt(field().mapFromGlobal(point));
    }

    void deleteText(int startOffset, int endOffset) override
    {
        field().setText(field().text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString &text) override { field().setText(field().text().insert(offset, text)); }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        field().setText(field().text().replace(startOffset, endOffset - startOffset, text));
    }

protected:
    TextRange paragraphAround(int) const override { return {0, characterCount()}; }
    TextRange lineAround(int) const override { return {0, characterCount()}; }

    std::optional<TextRange> selected() const override
    {
        if (!field().hasSelectedText())
            return std::nullopt;
        return TextRange{field().selectionStart(), field().selectionEnd()};
    }

    void select(int startOffset, int endOffset) override { field().setSelection(startOffset, endOffset - startOffset); }
    void deselect() override { field().deselect(); }

private:
    QLineEdit &field() const { return *static_cast<QLineEdit *>(widget()); }
};

class PaneText : public ControlText
{
public:
    explicit PaneText(QPlainTextEdit &pane) : ControlText(pane) {}

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? pane().toPlainText() : QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = textState(pane().isReadOnly());
        state.multiLine = true;
        return state;
    }

    // The document counts the end of its last paragraph, which holds no character.
    int characterCount() const override { return pane().document()->characterCount() - 1; }

    QString text(int startOffset, int endOffset) const override
    {
        startOffset = std::max(startOffset, 0);
        endOffset = std::min(endOffset, characterCount());
        if (endOffset <= startOffset)
            return {};
        QTextCursor cursor(pane().document());
        cursor.setPosition(startOffset);
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    int cursorPosition() const override { return pane().textCursor().position(); }

    void setCursorPosition(int position) override
    {
        QTextCursor cursor = pane().textCursor();
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        pane().setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(pane().document());
        cursor.setPosition(offset);
        // The pane's caret is a line where the character starts.
        const QRect caret = pane().cursorRect(cursor);
        const int width = std::max(QFontMetrics(pane().font()).horizontalAdvance(text(offset, offset + 1)), 1);
        const QRect character(caret.left(), caret.top(), width, caret.height());
        return {pane().viewport()->mapToGlobal(character.topLeft()), character.size()};
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return pane().cursorForPosition(pane().viewport()->mapFromGlobal(point)).position();
    }

protected:
    TextRange paragraphAround(int offset) const override
    {
        const QTextBlock block = pane().document()->findBlock(offset);
        return {block.position(), std::min(block.position() + block.length(), characterCount())};
    }

    // The line as the pane wraps it, or the whole paragraph where the pane has not laid it out; the last line of a
    // paragraph ends with the paragraph.
    TextRange lineAround(int offset) const override
    {
        const TextRange paragraph = paragraphAround(offset);
        const QTextLayout *layout = pane().document()->findBlock(offset).layout();
        const QTextLine line = layout ? layout->lineForTextPosition(int(offset - paragraph.start)) : QTextLine();
        if (!line.isValid())
            return paragraph;
        const qsizetype start = paragraph.start + line.textStart();
        return {start, line.lineNumber() == layout->lineCount() - 1 ? paragraph.end : start + line.textLength()};
    }

    std::optional<TextRange> selected() const override
    {
        const QTextCursor cursor = pane().textCursor();
        if (!cursor.hasSelection())
            return std::nullopt;
        return TextRange{cursor.selectionStart(), cursor.selectionEnd()};
    }

    void select(int startOffset, int endOffset) override
    {
        const int count = characterCount();
        QTextCursor cursor = pane().textCursor();
        cursor.setPosition(std::clamp(startOffset, 0, count));
        cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
        pane().setTextCursor(cursor);
    }

    void deselect() override
    {
        QTextCursor cursor = pane().textCursor();
        cursor.clearSelection();
        pane().setTextCursor(cursor);
    }

private:
    QPlainTextEdit &pane() const { return *static_cast<QPlainTextEdit *>(widget()); }
};

constexpr char ownTextProperty[] = "quillmarOwnAccessibleText";

QAccessibleInterface *ownText(const QString &, QObject *object)
{
    if (!object->property(ownTextProperty).toBool())
        return nullptr;
    if (auto *field = qobject_cast<QLineEdit *>(object))
        return new FieldText(*field);
    if (auto *pane = qobject_cast<QPlainTextEdit *>(object))
        return new PaneText(*pane);
    return nullptr;
}

void giveOwnText(QWidget &control)
{
    static const bool installed = [] {
        QAccessible::installFactory(ownText);
        return true;
    }();
    Q_UNUSED(installed)
    control.setProperty(ownTextProperty, true);
    // Qt makes a control's interface as soon as the control tells of a change, such as a new name, and keeps it.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&control);
    if (made && !dynamic_cast<ControlText *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void giveOwnAccessibleText(QLineEdit &field)
{
    giveOwnText(field);
}

void giveOwnAccessibleText(QPlainTextEdit &pane)
{
    giveOwnText(pane);
}
