// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "linelist.h"
#include "openfolder.h"
#include "runlog.h"
#include "shownname.h"

#include <QStringList>
#include <QTest>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

// Names as the log shows them: what draws nothing becomes an escape, and names of one folder that would look alike
// are shown apart, while the rest reads as it is.
class TestShownName : public QObject
{
    Q_OBJECT

private slots:
    void nameAlone_data();
    void nameAlone();
    void namesOfOneFolder_data();
    void namesOfOneFolder();
    void linesShowTheFileApart();
};

void TestShownName::nameAlone_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");

    // Characters that draw nothing, the edges of their ranges included.
    QTest::newRow("zero-width space") << QByteArray("a\u200Bb.txt") << u"a\\u200bb.txt"_s;
    QTest::newRow("word joiner") << QByteArray("a\u2060b.txt") << u"a\\u2060b.txt"_s;
    QTest::newRow("zero-width joiner") << QByteArray("a\u200Db.txt") << u"a\\u200db.txt"_s;
    QTest::newRow("soft hyphen") << QByteArray("a\u00ADb.txt") << u"a\\u00adb.txt"_s;
    QTest::newRow("byte-order mark") << QByteArray("\uFEFFab.txt") << u"\\ufeffab.txt"_s;
    QTest::newRow("combining grapheme joiner") << QByteArray("a\u034Fb.txt") << u"a\\u034fb.txt"_s;
    QTest::newRow("Arabic letter mark") << QByteArray("a\u061Cb.txt") << u"a\\u061cb.txt"_s;
    QTest::newRow("Hangul fillers") << QByteArray("\u115F\u1160\u3164\uFFA0.txt")
                                    << u"\\u115f\\u1160\\u3164\\uffa0.txt"_s;
    QTest::newRow("Khmer inherent vowels") << QByteArray("a\u17B4\u17B5b.txt") << u"a\\u17b4\\u17b5b.txt"_s;
    QTest::newRow("Mongolian vowel separator") << QByteArray("a\u180Eb.txt") << u"a\\u180eb.txt"_s;
    QTest::newRow("invisible operators and their unassigned neighbour")
        << QByteArray("a\u2064\u2065\u206Fb.txt") << u"a\\u2064\\u2065\\u206fb.txt"_s;
    QTest::newRow("Arabic number sign") << QByteArray("\u0600123.txt") << u"\\u0600123.txt"_s;
    QTest::newRow("unassigned specials and annotation marks")
        << QByteArray("a\uFFF0\uFFF8\uFFF9\uFFFBb.txt") << u"a\\ufff0\\ufff8\\ufff9\\ufffbb.txt"_s;
    QTest::newRow("tag character") << QByteArray("a\U000E0041b.txt") << u"a\\u{e0041}b.txt"_s;
    QTest::newRow("shorthand format and musical beam")
        << QByteArray("a\U0001BCA0\U0001D173b.txt") << u"a\\u{1bca0}\\u{1d173}b.txt"_s;
    QTest::newRow("last of the tags' plane") << QByteArray("a\U000E0FFFb.txt") << u"a\\u{e0fff}b.txt"_s;
    QTest::newRow("emoji with a joiner") << QByteArray("\U0001F468\u200D\U0001F469.txt")
                                         << u"\U0001F468\\u200d\U0001F469.txt"_s;
    QTest::newRow("backslash before what draws nothing") << QByteArray("a\\\u200B.txt") << u"a\\\\\\u200b.txt"_s;
    // The characters beside those ranges draw, and stay.
    QTest::newRow("hair space and hyphen") << QByteArray("a\u200Ab\u2010c.txt") << u"a\u200Ab\u2010c.txt"_s;
    QTest::newRow("superscript zero") << QByteArray("x\u2070.txt") << u"x\u2070.txt"_s;
    // Variation selectors belong to what is before them.
    QTest::newRow("emoji with its selector") << QByteArray("heart\u2764\uFE0F.txt") << u"heart\u2764\uFE0F.txt"_s;
    QTest::newRow("keycap") << QByteArray("1\uFE0F\u20E3.txt") << u"1\uFE0F\u20E3.txt"_s;
    QTest::newRow("ideographic variation") << QByteArray("\u845B\U000E0100.txt") << u"\u845B\U000E0100.txt"_s;
    QTest::newRow("Mongolian free variation") << QByteArray("\u1820\u180B.txt") << u"\u1820\u180B.txt"_s;
    // Where no other name looks the same, names read as they are.
    QTest::newRow("decomposed, as a Mac writes it") << QByteArray("cafe\u0301.txt") << u"cafe\u0301.txt"_s;
    QTest::newRow("Hangul letters") << QByteArray("\u1112\u1161\u11AB.txt") << u"\u1112\u1161\u11AB.txt"_s;
    QTest::newRow("no-break space") << QByteArray("a\u00A0b.txt") << u"a\u00A0b.txt"_s;
    QTest::newRow("Cyrillic letter among Latin ones") << QByteArray("p\u0430ypal.txt") << u"p\u0430ypal.txt"_s;
}

void TestShownName::nameAlone()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    QCOMPARE(shownName(name.toStdString()), shown);
    // In a folder of its own there is nothing to show it apart from.
    LookAlikes alone;
    alone.note(name.toStdString());
    alone.settle();
    QVERIFY(!alone.showsApart(name.toStdString()));
}

void TestShownName::namesOfOneFolder_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("composed and decomposed") << QList<QByteArray>{"caf\u00E9.txt", "cafe\u0301.txt"}
                                             << QStringList{u"caf\u00E9.txt"_s, u"cafe\\u0301.txt"_s};
    QTest::newRow("decomposed first") << QList<QByteArray>{"cafe\u0301.txt", "caf\u00E9.txt"}
                                      << QStringList{u"cafe\\u0301.txt"_s, u"caf\u00E9.txt"_s};
    QTest::newRow("three ways to the same letter")
        << QList<QByteArray>{"\u1EB9\u0301.txt", "e\u0323\u0301.txt", "\u00E9\u0323.txt"}
        << QStringList{u"\u1EB9\u0301.txt"_s, u"e\\u0323\\u0301.txt"_s, u"\\u00e9\\u0323.txt"_s};
    QTest::newRow("Angstrom sign, A with ring, A and ring")
        << QList<QByteArray>{"\u212B.txt", "\u00C5.txt", "A\u030A.txt"}
        << QStringList{u"\\u212b.txt"_s, u"\u00C5.txt"_s, u"A\\u030a.txt"_s};
    QTest::newRow("Kelvin sign") << QList<QByteArray>{"Kelvin.txt", "\u212Aelvin.txt"}
                                 << QStringList{u"Kelvin.txt"_s, u"\\u212aelvin.txt"_s};
    QTest::newRow("Hangul syllable and its letters") << QList<QByteArray>{"\uD55C.txt", "\u1112\u1161\u11AB.txt"}
                                                     << QStringList{u"\uD55C.txt"_s, u"\u1112\\u1161\\u11ab.txt"_s};
    QTest::newRow("kana with its voicing mark apart")
        << QList<QByteArray>{"\u30AC.txt", "\u30AB\u3099.txt"} << QStringList{u"\u30AC.txt"_s, u"\u30AB\\u3099.txt"_s};
    QTest::newRow("emoji with and without its selector")
        << QList<QByteArray>{"heart\u2764.txt", "heart\u2764\uFE0F.txt"}
        << QStringList{u"heart\u2764.txt"_s, u"heart\u2764\\ufe0f.txt"_s};
    QTest::newRow("ideograph with and without its variation")
        << QList<QByteArray>{"\u845B.txt", "\u845B\U000E0100.txt"}
        << QStringList{u"\u845B.txt"_s, u"\u845B\\u{e0100}.txt"_s};
    QTest::newRow("selector after a letter")
        << QList<QByteArray>{"ab.txt", "a\uFE0Fb.txt"} << QStringList{u"ab.txt"_s, u"a\\ufe0fb.txt"_s};
    QTest::newRow("no-break space and space")
        << QList<QByteArray>{"a\u00A0b.txt", "a b.txt"} << QStringList{u"a\\u00a0b.txt"_s, u"a b.txt"_s};
    QTest::newRow("narrow no-break space, as a Mac names a screenshot")
        << QList<QByteArray>{"Shot 10.00\u202FAM.png", "Shot 10.00 AM.png"}
        << QStringList{u"Shot 10.00\\u202fAM.png"_s, u"Shot 10.00 AM.png"_s};
    QTest::newRow("two groups among other names")
        << QList<QByteArray>{"a.txt",       "cafe\u0301.txt", "\u00F1.txt", "b.txt",
                             "n\u0303.txt", "caf\u00E9.txt",  "cafe.txt"}
        << QStringList{u"a.txt"_s,        u"cafe\\u0301.txt"_s, u"\u00F1.txt"_s, u"b.txt"_s,
                       u"n\\u0303.txt"_s, u"caf\u00E9.txt"_s,   u"cafe.txt"_s};
    QTest::newRow("only the decomposed one has company")
        << QList<QByteArray>{"cafe\u0301.txt", "caf\u00E9.txt", "re\u0301sume\u0301.txt"}
        << QStringList{u"cafe\\u0301.txt"_s, u"caf\u00E9.txt"_s, u"re\u0301sume\u0301.txt"_s};
    QTest::newRow("both decomposed differently") << QList<QByteArray>{"e\u0323\u0301.txt", "e\u0301\u0323.txt"}
                                                 << QStringList{u"e\\u0323\\u0301.txt"_s, u"e\\u0301\\u0323.txt"_s};
    QTest::newRow("what draws nothing is escaped anyway")
        << QList<QByteArray>{"ab.txt", "a\u200Bb.txt"} << QStringList{u"ab.txt"_s, u"a\\u200bb.txt"_s};
    QTest::newRow("Latin and Cyrillic letters stay as they are")
        << QList<QByteArray>{"paypal.txt", "p\u0430ypal.txt"} << QStringList{u"paypal.txt"_s, u"p\u0430ypal.txt"_s};
    QTest::newRow("bytes that are no UTF-8")
        << QList<QByteArray>{"x\xff.txt", "x\xfe.txt"} << QStringList{u"x\\xff.txt"_s, u"x\\xfe.txt"_s};
}

void TestShownName::namesOfOneFolder()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QStringList, shown);

    LookAlikes folder;
    for (const QByteArray &name : names)
        folder.note(name.toStdString());
    folder.settle();
    QStringList actual;
    for (const QByteArray &name : names)
        actual.append(shownName(name.toStdString(), folder.showsApart(name.toStdString()) ? 0 : std::string::npos));
    QCOMPARE(actual, shown);
}

void TestShownName::linesShowTheFileApart()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    std::filesystem::create_directory(temp.path() / "Documents");
    const OpenFolder documents = OpenFolder::open(chosen + "/Documents");

    RunLog log(chosen);
    for (const char *name : {"caf\u00E9.pdf", "cafe\u0301.pdf", "Documents", "cafe\u0301-notes.pdf"})
        log.noteName(name);
    log.moved("cafe\u0301.pdf", documents, "cafe\u03011.pdf");
    log.moved("caf\u00E9.pdf", documents, "caf\u00E9.pdf");
    log.failed("cafe\u0301.pdf", std::runtime_error("cannot rename: Permission denied"));
    log.moved("cafe\u0301-notes.pdf", documents, "cafe\u0301-notes.pdf");
    log.close();
    LineList sink;
    log.writeTo(sink);

    const QString path = QString::fromStdString(chosen);
    QCOMPARE(sink.lines, (QStringList{
                             u"Moved: %1/cafe\\u0301.pdf -> %1/Documents/cafe\\u03011.pdf"_s.arg(path),
                             u"Moved: %1/caf\u00E9.pdf -> %1/Documents/caf\u00E9.pdf"_s.arg(path),
                             u"Error moving file %1/cafe\\u0301.pdf: cannot rename: Permission denied"_s.arg(path),
                             u"Moved: %1/cafe\u0301-notes.pdf -> %1/Documents/cafe\u0301-notes.pdf"_s.arg(path),
                         }));
}

QTEST_GUILESS_MAIN(TestShownName)
#include "tst_shownname.moc"
