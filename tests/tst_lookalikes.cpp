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
};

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

    // Each line alone in the pane, drawn at the pane's size in its font.
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const auto drawn = [pane](const QString &line) {
        pane->setPlainText(line);
        return pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage firstDrawn = drawn(lines[1]);
    const QImage secondDrawn = drawn(lines[2]);
    QCOMPARE(firstDrawn.size(), pane->size());
    QVERIFY2(firstDrawn != secondDrawn, qPrintable(lines[1] + u"\n"_s + lines[2]));
}

QTEST_MAIN(TestLookAlikes)
#include "tst_lookalikes.moc"
