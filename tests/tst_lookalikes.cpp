// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"
#include "windowdriver.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

using namespace Qt::Literals::StringLiterals;

// Two files of one folder whose names differ only where nothing is drawn, or only in how their letters are composed:
// the pane draws their lines differently, as the user sees them.
class TestLookAlikes : public QObject
{
    Q_OBJECT

private slots:
    void pairDrawsApart_data();
    void pairDrawsApart();
    void lineDrawsApartFromTheNameAlreadyThere_data();
    void lineDrawsApartFromTheNameAlreadyThere();
};

namespace {

// A line alone in the pane, drawn at the pane's size in its font.
QImage drawnInPane(QPlainTextEdit *pane, const QString &line)
{
    pane->setPlainText(line);
    return pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void TestLookAlikes::pairDrawsApart_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    QTest::newRow("zero-width space") << QByteArray("ab.txt") << QByteArray("a\u200Bb.txt");
    QTest::newRow("word joiner") << QByteArray("ab.txt") << QByteArray("a\u2060b.txt");
    QTest::newRow("zero-width joiner") << QByteArray("ab.txt") << QByteArray("a\u200Db.txt");
    QTest::newRow("soft hyphen") << QByteArray("ab.txt") << QByteArray("a\u00ADb.txt");
    QTest::newRow("byte-order mark") << QByteArray("ab.txt") << QByteArray("\uFEFFab.txt");
    QTest::newRow("combining grapheme joiner") << QByteArray("ab.txt") << QByteArray("a\u034Fb.txt");
    QTest::newRow("tag character") << QByteArray("ab.txt") << QByteArray("a\U000E0041b.txt");
    QTest::newRow("composed and decomposed") << QByteArray("caf\u00E9.txt") << QByteArray("cafe\u0301.txt");
    QTest::newRow("left-to-right mark") << QByteArray("ab.txt") << QByteArray("a\u200Eb.txt");
    QTest::newRow("line separator") << QByteArray("ab.txt") << QByteArray("a\u2028b.txt");
    QTest::newRow("variation selector after a letter") << QByteArray("ab.txt") << QByteArray("a\uFE0Fb.txt");
    QTest::newRow("emoji with and without its selector")
        << QByteArray("heart\u2764.txt") << QByteArray("heart\u2764\uFE0F.txt");
    QTest::newRow("no-break space") << QByteArray("a b.txt") << QByteArray("a\u00A0b.txt");
    QTest::newRow("Kelvin sign") << QByteArray("Kelvin.txt") << QByteArray("\u212Aelvin.txt");
    QTest::newRow("Hangul syllable and its letters")
        << QByteArray("\uD55C.txt") << QByteArray("\u1112\u1161\u11AB.txt");
    // Names that are no UTF-8, or hold what ASCII does not draw.
    QTest::newRow("overlong A") << QByteArray("A.txt") << QByteArray("\xe0\x81\x81.txt");
    QTest::newRow("surrogates encoded one by one")
        << QByteArray("\U0001F600.txt") << QByteArray("\xed\xa0\xbd\xed\xb8\x80.txt");
    QTest::newRow("DEL") << QByteArray("ab.txt")
                         << QByteArray("a\x7f"
                                       "b.txt");
    QTest::newRow("a backslash and u, and what draws nothing")
        << QByteArray("a\\u200bb.txt") << QByteArray("a\u200Bb.txt");
}

void TestLookAlikes::pairDrawsApart()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write(first.toStdString(), "first");
    fixture.write(second.toStdString(), "second");

    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.setBox("All", false);
    driver.start({QMessageBox::Yes});
    const QStringList lines = driver.paneLines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].startsWith(u"Moved: "_s));
    QVERIFY(lines[2].startsWith(u"Moved: "_s));
    QVERIFY(lines[1] != lines[2]);

    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const QImage firstDrawn = drawnInPane(pane, lines[1]);
    const QImage secondDrawn = drawnInPane(pane, lines[2]);
    QCOMPARE(firstDrawn.size(), pane->size());
    QVERIFY2(firstDrawn != secondDrawn, qPrintable(lines[1] + u"\n"_s + lines[2]));
}

// A file moving into a folder that already holds a name looking like its own: its line must not read as if the file
// had gone onto that one.
void TestLookAlikes::lineDrawsApartFromTheNameAlreadyThere_data()
{
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<QByteArray>("moving");

    QTest::newRow("decomposed beside composed") << QByteArray("caf\u00E9.txt") << QByteArray("cafe\u0301.txt");
    QTest::newRow("Kelvin sign beside ASCII") << QByteArray("Kelvin.txt") << QByteArray("\u212Aelvin.txt");
    QTest::newRow("no-break space beside a space") << QByteArray("a b.txt") << QByteArray("a\u00A0b.txt");
    QTest::newRow("emoji with its selector beside one without")
        << QByteArray("heart\u2764.txt") << QByteArray("heart\u2764\uFE0F.txt");
}

void TestLookAlikes::lineDrawsApartFromTheNameAlreadyThere()
{
    QFETCH(QByteArray, there);
    QFETCH(QByteArray, moving);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("Documents/Txt/" + there.toStdString(), "there");
    fixture.write(moving.toStdString(), "moving");

    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.setBox("All", false);
    driver.start({QMessageBox::Yes});
    const QStringList lines = driver.paneLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(fixture.read("Documents/Txt/" + moving.toStdString()), "moving");

    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const QString ontoTheOne = u"Moved: %1 -> %2"_s.arg(fixture.pathOf(moving.toStdString()),
                                                        fixture.pathOf("Documents/Txt/" + there.toStdString()));
    QVERIFY2(drawnInPane(pane, lines[1]) != drawnInPane(pane, ontoTheOne), qPrintable(lines[1]));
}

QTEST_MAIN(TestLookAlikes)
#include "tst_lookalikes.moc"
