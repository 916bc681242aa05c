// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibletext.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

enum class Side { At, Before, After };

} // namespace

Q_DECLARE_METATYPE(Side)

namespace {

QString ask(QAccessibleTextInterface &text, Side side, int offset, QAccessible::TextBoundaryType boundary, int &start,
            int &end)
{
    switch (side) {
    case Side::At:
        return text.textAtOffset(offset, boundary, &start, &end);
    case Side::Before:
        return text.textBeforeOffset(offset, boundary, &start, &end);
    case Side::After:
        return text.textAfterOffset(offset, boundary, &start, &end);
    }
    return {};
}

QAccessibleTextInterface &textOf(QWidget &control)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&control);
    Q_ASSERT(reader && reader->textInterface());
    return *reader->textInterface();
}

void addRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
}

void checkRow(QWidget &control)
{
    QFETCH(Side, side);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(QString, answer);
    QFETCH(int, start);
    QFETCH(int, end);
    int answeredStart = -2;
    int answeredEnd = -2;
    QCOMPARE(ask(textOf(control), side, offset, boundary, answeredStart, answeredEnd), answer);
    QCOMPARE(answeredStart, start);
    QCOMPARE(answeredEnd, end);
}

} // namespace

// The path field and the log pane as a screen reader reads them by offsets, with Qt's accessibility interface.
class TestAccessibleText : public QObject
{
    Q_OBJECT

private slots:
    void field_data();
    void field();
    void pane_data();
    void pane();
    void paneAsShown();
    void fieldKeepsQtsView();
    void interfaceMadeBefore();
    void paneReadOnly();
};

void TestAccessibleText::field_data()
{
    addRows();
    using enum Side;
    const auto word = QAccessible::WordBoundary;
    const auto character = QAccessible::CharBoundary;
    const auto sentence = QAccessible::SentenceBoundary;
    QTest::newRow("a mark first is a word") << u"~/x"_s << At << 0 << word << u"~"_s << 0 << 1;
    QTest::newRow("the word after it") << u"~/x"_s << After << 0 << word << u"/"_s << 1 << 2;
    QTest::newRow("the word at the end") << u"~/x"_s << At << 3 << word << u"x"_s << 2 << 3;
    QTest::newRow("the word before the end's") << u"~/x"_s << Before << 3 << word << u"/"_s << 1 << 2;
    QTest::newRow("nothing before the first word") << u"~/x"_s << Before << 0 << word << QString() << 0 << 0;
    QTest::newRow("nothing after the last word") << u"~/x"_s << After << 2 << word << QString() << 3 << 3;
    QTest::newRow("a word with its blank") << u"/tmp/My Files"_s << At << 6 << word << u"My "_s << 5 << 8;
    QTest::newRow("the blank is the word's") << u"/tmp/My Files"_s << At << 7 << word << u"My "_s << 5 << 8;
    QTest::newRow("the word after a blank") << u"/tmp/My Files"_s << After << 7 << word << u"Files"_s << 8 << 13;
    QTest::newRow("the last word at the end") << u"/tmp/My Files"_s << At << 13 << word << u"Files"_s << 8 << 13;
    QTest::newRow("two marks, two words") << u"~//"_s << At << 2 << word << u"/"_s << 2 << 3;
    QTest::newRow("a blank first stands alone") << u" ~"_s << At << 0 << word << u" "_s << 0 << 1;
    QTest::newRow("a mark after a blank") << u" ~"_s << At << 2 << word << u"~"_s << 1 << 2;
    QTest::newRow("a full stop in a name") << u"a.pdf"_s << At << 4 << word << u"pdf"_s << 2 << 5;
    QTest::newRow("no word in no text") << QString() << At << 0 << word << QString() << 0 << 0;
    QTest::newRow("a character") << u"abc"_s << At << 1 << character << u"b"_s << 1 << 2;
    QTest::newRow("no character at the end") << u"abc"_s << At << 3 << character << QString() << 3 << 3;
    QTest::newRow("the character before the end") << u"abc"_s << Before << 3 << character << u"c"_s << 2 << 3;
    QTest::newRow("nothing after the last character") << u"abc"_s << After << 2 << character << QString() << 3 << 3;
    QTest::newRow("nothing before the first character") << u"abc"_s << Before << 0 << character << QString() << 0 << 0;
    QTest::newRow("a character beyond two code units")
        << u"a\U0001F600b"_s << At << 2 << character << u"\U0001F600"_s << 1 << 3;
    QTest::newRow("a symbol beyond two code units")
        << u"a\U0001F600b"_s << At << 1 << word << u"\U0001F600"_s << 1 << 3;
    QTest::newRow("an offset past the end") << u"abc"_s << At << 4 << word << QString() << -1 << -1;
    QTest::newRow("an offset before the start") << u"abc"_s << After << -1 << character << QString() << -1 << -1;
    QTest::newRow("a sentence with its blank") << u"a. b? c"_s << At << 4 << sentence << u"b? "_s << 3 << 6;
    QTest::newRow("the sentence before") << u"a. b? c"_s << Before << 4 << sentence << u"a. "_s << 0 << 3;
    QTest::newRow("the last sentence at the end") << u"a. b? c"_s << At << 7 << sentence << u"c"_s << 6 << 7;
    QTest::newRow("a point in a number ends none") << u"0.5 s. Done"_s << At << 1 << sentence << u"0.5 s. "_s << 0 << 7;
    QTest::newRow("the line is the whole text")
        << u"~/My Files"_s << At << 10 << QAccessible::LineBoundary << u"~/My Files"_s << 0 << 10;
    QTest::newRow("nothing before the line")
        << u"~/My Files"_s << Before << 4 << QAccessible::LineBoundary << QString() << 0 << 0;
    QTest::newRow("the paragraph is the whole text")
        << u"~/x"_s << At << 0 << QAccessible::ParagraphBoundary << u"~/x"_s << 0 << 3;
    QTest::newRow("no boundary is the whole text")
        << u"~/x"_s << At << 2 << QAccessible::NoBoundary << u"~/x"_s << 0 << 3;
    QTest::newRow("nothing after the whole text")
        << u"~/x"_s << After << 0 << QAccessible::NoBoundary << QString() << 3 << 3;
}

void TestAccessibleText::field()
{
    QFETCH(QString, text);
    QLineEdit field(text);
    giveOwnAccessibleText(field);
    checkRow(field);
}

void TestAccessibleText::pane_data()
{
    addRows();
    using enum Side;
    const QString log = u"ab cd\n\nef"_s;
    QTest::newRow("a word ends its paragraph") << log << At << 3 << QAccessible::WordBoundary << u"cd\n"_s << 3 << 6;
    QTest::newRow("the next paragraph's word") << log << After << 3 << QAccessible::WordBoundary << u"\n"_s << 6 << 7;
    QTest::newRow("a line with its end") << log << At << 2 << QAccessible::LineBoundary << u"ab cd\n"_s << 0 << 6;
    QTest::newRow("an empty line") << log << At << 6 << QAccessible::LineBoundary << u"\n"_s << 6 << 7;
    QTest::newRow("the line before the last") << log << Before << 8 << QAccessible::LineBoundary << u"\n"_s << 6 << 7;
    QTest::newRow("the last line at the end") << log << At << 9 << QAccessible::LineBoundary << u"ef"_s << 7 << 9;
    QTest::newRow("a paragraph") << log << At << 0 << QAccessible::ParagraphBoundary << u"ab cd\n"_s << 0 << 6;
    QTest::newRow("a sentence ends with its paragraph")
        << u"a. b\nc"_s << At << 3 << QAccessible::SentenceBoundary << u"b\n"_s << 3 << 5;
    QTest::newRow("no boundary is the whole log") << log << At << 4 << QAccessible::NoBoundary << log << 0 << 9;
    QTest::newRow("the end of a paragraph is a character")
        << log << At << 5 << QAccessible::CharBoundary << u"\n"_s << 5 << 6;
}

void TestAccessibleText::pane()
{
    QFETCH(QString, text);
    QPlainTextEdit pane(text);
    pane.setReadOnly(true);
    giveOwnAccessibleText(pane);
    checkRow(pane);
}

void TestAccessibleText::paneAsShown()
{
    QPlainTextEdit pane;
    pane.setReadOnly(true);
    pane.resize(120, 200);
    const QString log = u"Moved: one two three four five six seven eight nine ten\nend"_s;
    pane.setPlainText(log);
    giveOwnAccessibleText(pane);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QAccessibleTextInterface &text = textOf(pane);

    // The lines follow one another to the end of the paragraph, which the last of them ends with.
    int start = -1;
    int end = -1;
    QCOMPARE(text.textAtOffset(0, QAccessible::LineBoundary, &start, &end).left(6), u"Moved:"_s);
    QCOMPARE(start, 0);
    QVERIFY2(end < 55, qPrintable(u"the first line ends at %1"_s.arg(end)));
    int lines = 1;
    while (end < 56) {
        const int previousEnd = end;
        text.textAfterOffset(previousEnd - 1, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, previousEnd);
        QVERIFY(end > start);
        ++lines;
    }
    QCOMPARE(end, 56);
    QVERIFY(lines > 2);
    QCOMPARE(text.textAtOffset(59, QAccessible::LineBoundary, &start, &end), u"end"_s);
    QCOMPARE(start, 56);

    // Each character's box lies in the pane, where a point of it finds the character again.
    const QRect shown(pane.viewport()->mapToGlobal(QPoint(0, 0)), pane.viewport()->size());
    for (const int offset : {0, 1, 6, 57}) {
        const QRect box = text.characterRect(offset);
        QVERIFY2(shown.contains(box), qPrintable(u"character %1"_s.arg(offset)));
        QCOMPARE(text.offsetAtPoint(QPoint(box.left() + box.width() / 4, box.center().y())), offset);
    }
}

void TestAccessibleText::fieldKeepsQtsView()
{
    QLineEdit field(u"/tmp/My Files"_s);
    field.setAccessibleName(u"Directory to sort"_s);
    field.setPlaceholderText(u"Enter the directory you want to sort"_s);
    giveOwnAccessibleText(field);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&field);

    QCOMPARE(reader->role(), QAccessible::EditableText);
    QCOMPARE(reader->text(QAccessible::Name), u"Directory to sort"_s);
    QCOMPARE(reader->text(QAccessible::Value), u"/tmp/My Files"_s);
    QCOMPARE(reader->text(QAccessible::Description), u"Enter the directory you want to sort"_s);
    field.setAccessibleDescription(u"Process Finished"_s);
    QCOMPARE(reader->text(QAccessible::Description), u"Process Finished"_s);
    QVERIFY(reader->state().editable);
    QVERIFY(reader->state().focusable);
    QVERIFY(!reader->state().readOnly);
    QVERIFY(reader->actionInterface());

    // One run of attributes over the whole text, at every offset, the end included.
    QAccessibleTextInterface *text = reader->textInterface();
    for (int offset = 0; offset <= 13; ++offset) {
        int start = -1;
        int end = -1;
        QVERIFY(text->attributes(offset, &start, &end).contains(u"font-family:"_s));
        QCOMPARE(start, 0);
        QCOMPARE(end, 13);
    }

    text->setCursorPosition(5);
    QCOMPARE(field.cursorPosition(), 5);
    QCOMPARE(text->cursorPosition(), 5);
    text->setSelection(0, 5, 7);
    QCOMPARE(field.selectedText(), u"My"_s);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 5);
    QCOMPARE(end, 7);
    text->removeSelection(0);
    QVERIFY(!field.hasSelectedText());
    QCOMPARE(text->selectionCount(), 0);

    // Each character's box lies inside the field, after the one before, and holds its own offset.
    const QRect fieldBox(field.mapToGlobal(QPoint(0, 0)), field.size());
    QRect previous;
    for (int offset = 0; offset < 13; ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY2(fieldBox.contains(box), qPrintable(u"character %1"_s.arg(offset)));
        QVERIFY(box.left() >= previous.right());
        QCOMPARE(text->offsetAtPoint(QPoint(box.left() + box.width() / 4, box.center().y())), offset);
        previous = box;
    }

    QAccessibleEditableTextInterface *editable = reader->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(5, 7, u"Our"_s);
    QCOMPARE(field.text(), u"/tmp/Our Files"_s);
    editable->deleteText(0, 5);
    editable->insertText(0, u"~/"_s);
    QCOMPARE(field.text(), u"~/Our Files"_s);
    QCOMPARE(text->characterCount(), 11);
}

void TestAccessibleText::interfaceMadeBefore()
{
    // A new name makes Qt build its own interface for the field at once.
    QLineEdit field(u"abc"_s);
    field.setAccessibleName(u"Directory to sort"_s);
    giveOwnAccessibleText(field);
    int start = -1;
    int end = -1;
    textOf(field).attributes(1, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 3);
    QCOMPARE(QAccessible::queryAccessibleInterface(&field)->text(QAccessible::Name), u"Directory to sort"_s);
}

void TestAccessibleText::paneReadOnly()
{
    QPlainTextEdit pane(u"Moved: a.pdf\nProcess Finished"_s);
    pane.setReadOnly(true);
    giveOwnAccessibleText(pane);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&pane);
    QCOMPARE(reader->role(), QAccessible::EditableText);
    QVERIFY(reader->state().readOnly);
    QVERIFY(reader->state().multiLine);
    QVERIFY(!reader->editableTextInterface());
    reader->setText(QAccessible::Value, u"rewritten"_s);
    QCOMPARE(pane.toPlainText(), u"Moved: a.pdf\nProcess Finished"_s);
    QCOMPARE(reader->textInterface()->characterCount(), 29);
    QCOMPARE(reader->textInterface()->text(0, 29), u"Moved: a.pdf\nProcess Finished"_s);
}

QTEST_MAIN(TestAccessibleText)
#include "tst_accessibletext.moc"
