// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "linelist.h"
#include "lookalikes.h"
#include "openfolder.h"
#include "runlog.h"
#include "shownname.h"

#include <QStringList>
#include <QTest>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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
    void besideNamesTheDestinationHolds_data();
    void besideNamesTheDestinationHolds();
    void eachDestinationHasItsOwnNames();
    void aDestinationThatCannotBeReadShowsTheNameApart();
};

namespace {

// The lines of a run whose outcomes are all noted.
QStringList writtenLines(RunLog &log)
{
    log.close();
    LineList sink;
    log.writeTo(sink);
    return sink.lines;
}

// Moves name out of a folder of its own into Documents under newName, as a run does, beside the names that Documents
// already holds, and returns the line, <chosen> standing for the chosen folder's path.
QString lineOfMoveBeside(const QList<QByteArray> &held, const QByteArray &name, const QByteArray &newName)
{
    const TemporaryFolder temp;
    const std::filesystem::path documents = temp.path() / "Documents";
    std::filesystem::create_directory(documents);
    for (const QByteArray &other : held)
        writeFile(documents / other.toStdString(), "held");
    writeFile(documents / newName.toStdString(), "moved");
    const std::string chosen = temp.path().string();
    const OpenFolder destination = OpenFolder::open(documents.string());

    RunLog log(chosen);
    log.noteName(name.toStdString());
    log.moved(name.toStdString(), destination, newName.toStdString());
    return writtenLines(log).value(0).replace(QString::fromStdString(chosen), u"<chosen>"_s);
}

} // namespace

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
    // Control characters, DEL among them, in a name of ASCII alone and beside other characters.
    QTest::newRow("control characters") << QByteArray("a\t\r\x01\x1f"
                                                      "b.txt")
                                        << u"a\\t\\r\\x01\\x1fb.txt"_s;
    QTest::newRow("DEL") << QByteArray("a\x7f"
                                       "b.txt")
                         << u"a\\x7fb.txt"_s;
    QTest::newRow("DEL beside an accent") << QByteArray("\u00E9\x7f.txt") << u"\u00E9\\x7f.txt"_s;
    QTest::newRow("line break beside an accent") << QByteArray("\u00E9\n.txt") << u"\u00E9\\n.txt"_s;
    QTest::newRow("C1 controls") << QByteArray("a\u0080\u009Fb.txt") << u"a\\u0080\\u009fb.txt"_s;
    // Bytes that are no UTF-8 are shown one by one, so that no two sequences read as the same character.
    QTest::newRow("a byte that starts nothing") << QByteArray("x\xff.txt") << u"x\\xff.txt"_s;
    QTest::newRow("a lone continuation byte") << QByteArray("x\x80.txt") << u"x\\x80.txt"_s;
    QTest::newRow("overlong in two bytes") << QByteArray("\xc1\x81.txt") << u"\\xc1\\x81.txt"_s;
    QTest::newRow("overlong in three bytes") << QByteArray("\xe0\x81\x81.txt") << u"\\xe0\\x81\\x81.txt"_s;
    QTest::newRow("overlong in four bytes") << QByteArray("\xf0\x80\x81\x81.txt") << u"\\xf0\\x80\\x81\\x81.txt"_s;
    QTest::newRow("surrogates encoded one by one")
        << QByteArray("\xed\xa0\xbd\xed\xb8\x80.txt") << u"\\xed\\xa0\\xbd\\xed\\xb8\\x80.txt"_s;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80.txt") << u"\\xf4\\x90\\x80\\x80.txt"_s;
    QTest::newRow("a sequence cut short by ASCII") << QByteArray("\xe2\x82"
                                                                 "a.txt")
                                                   << u"\\xe2\\x82a.txt"_s;
    QTest::newRow("a sequence cut short by a character") << QByteArray("\xe2\xc3\xa9.txt") << u"\\xe2\u00E9.txt"_s;
    QTest::newRow("a sequence cut short by the end") << QByteArray("x.\xe2\x82") << u"x.\\xe2\\x82"_s;
    // The first and last characters of each length, and those beside the surrogates, are characters.
    QTest::newRow("the edges of valid UTF-8")
        << QByteArray("\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd\xf0\x90\x80\x80\xf4\x8f\xbf\xbf.txt")
        << u"\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF.txt"_s;
    // A backslash is doubled where what follows could make it read as an escape, and stays one elsewhere.
    QTest::newRow("backslash before a plain letter") << QByteArray("a\\b.txt") << u"a\\b.txt"_s;
    QTest::newRow("backslash at the end") << QByteArray("a.txt\\") << u"a.txt\\"_s;
    QTest::newRow("backslash before u") << QByteArray("a\\u200bb.txt") << u"a\\\\u200bb.txt"_s;
    QTest::newRow("backslash before x") << QByteArray("a\\xff.txt") << u"a\\\\xff.txt"_s;
    QTest::newRow("backslash before n, t and r") << QByteArray("\\n\\t\\r.txt") << u"\\\\n\\\\t\\\\r.txt"_s;
    QTest::newRow("two backslashes") << QByteArray("a\\\\b.txt") << u"a\\\\\\b.txt"_s;
    QTest::newRow("backslash before a byte that is no UTF-8") << QByteArray("a\\\xff.txt") << u"a\\\\\\xff.txt"_s;
    QTest::newRow("backslash before u beside an accent") << QByteArray("\u00E9\\u00e9.txt") << u"\u00E9\\\\u00e9.txt"_s;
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

// Of a moved file's new name and a name already where it went that look alike, the one not already composed shows
// its escapes, in both paths of the line.
void TestShownName::besideNamesTheDestinationHolds_data()
{
    QTest::addColumn<QList<QByteArray>>("held");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<QString>("line");

    QTest::newRow("decomposed beside composed")
        << QList<QByteArray>{"caf\u00E9.pdf"} << QByteArray("cafe\u0301.pdf") << QByteArray("cafe\u0301.pdf")
        << u"Moved: <chosen>/cafe\\u0301.pdf -> <chosen>/Documents/cafe\\u0301.pdf"_s;
    QTest::newRow("composed beside decomposed")
        << QList<QByteArray>{"cafe\u0301.pdf"} << QByteArray("caf\u00E9.pdf") << QByteArray("caf\u00E9.pdf")
        << u"Moved: <chosen>/caf\u00E9.pdf -> <chosen>/Documents/caf\u00E9.pdf"_s;
    QTest::newRow("decomposed alone") << QList<QByteArray>{} << QByteArray("cafe\u0301.pdf")
                                      << QByteArray("cafe\u0301.pdf")
                                      << u"Moved: <chosen>/cafe\u0301.pdf -> <chosen>/Documents/cafe\u0301.pdf"_s;
    QTest::newRow("decomposed among other names")
        << QList<QByteArray>{"caf\u00E9.txt", "cafe.pdf", "na\u00EFve.pdf", "cafe\u0301-1.pdf"}
        << QByteArray("cafe\u0301.pdf") << QByteArray("cafe\u0301.pdf")
        << u"Moved: <chosen>/cafe\u0301.pdf -> <chosen>/Documents/cafe\u0301.pdf"_s;
    QTest::newRow("decomposed the other way")
        << QList<QByteArray>{"e\u0323\u0301.pdf"} << QByteArray("e\u0301\u0323.pdf") << QByteArray("e\u0301\u0323.pdf")
        << u"Moved: <chosen>/e\\u0301\\u0323.pdf -> <chosen>/Documents/e\\u0301\\u0323.pdf"_s;
    QTest::newRow("Kelvin sign beside ASCII")
        << QList<QByteArray>{"Kelvin.pdf"} << QByteArray("\u212Aelvin.pdf") << QByteArray("\u212Aelvin.pdf")
        << u"Moved: <chosen>/\\u212aelvin.pdf -> <chosen>/Documents/\\u212aelvin.pdf"_s;
    QTest::newRow("no-break space beside a space")
        << QList<QByteArray>{"a b.pdf"} << QByteArray("a\u00A0b.pdf") << QByteArray("a\u00A0b.pdf")
        << u"Moved: <chosen>/a\\u00a0b.pdf -> <chosen>/Documents/a\\u00a0b.pdf"_s;
    QTest::newRow("selector beside the ideograph alone")
        << QList<QByteArray>{"\u845B.pdf"} << QByteArray("\u845B\U000E0100.pdf") << QByteArray("\u845B\U000E0100.pdf")
        << u"Moved: <chosen>/\u845B\\u{e0100}.pdf -> <chosen>/Documents/\u845B\\u{e0100}.pdf"_s;
    // Its new name counts, not the one it had.
    QTest::newRow("numbered, beside a look-alike of the new name")
        << QList<QByteArray>{"cafe\u0301.pdf", "caf\u00E91.pdf"} << QByteArray("cafe\u0301.pdf")
        << QByteArray("cafe\u03011.pdf") << u"Moved: <chosen>/cafe\\u0301.pdf -> <chosen>/Documents/cafe\\u03011.pdf"_s;
    QTest::newRow("numbered, beside a look-alike of the old name")
        << QList<QByteArray>{"cafe\u0301.pdf", "caf\u00E9.pdf"} << QByteArray("cafe\u0301.pdf")
        << QByteArray("cafe\u03011.pdf") << u"Moved: <chosen>/cafe\u0301.pdf -> <chosen>/Documents/cafe\u03011.pdf"_s;
}

void TestShownName::besideNamesTheDestinationHolds()
{
    QFETCH(QList<QByteArray>, held);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, newName);
    QFETCH(QString, line);

    QCOMPARE(lineOfMoveBeside(held, name, newName), line);
}

// Files going into two folders: each new name is compared with the names of its own folder, whichever was read first.
void TestShownName::eachDestinationHasItsOwnNames()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    for (const char *folder : {"Pdf", "Txt"})
        std::filesystem::create_directory(temp.path() / folder);
    writeFile(temp.path() / "Pdf" / "caf\u00E9.pdf", "held");
    writeFile(temp.path() / "Pdf" / "na\u00EFve.pdf", "held");
    writeFile(temp.path() / "Txt" / "r\u00E9sum\u00E9.txt", "held");
    const OpenFolder pdf = OpenFolder::open(chosen + "/Pdf");
    const OpenFolder txt = OpenFolder::open(chosen + "/Txt");

    const std::vector<std::pair<const char *, const OpenFolder *>> moves = {
        {"cafe\u0301.pdf", &pdf}, {"re\u0301sume\u0301.pdf", &pdf}, {"re\u0301sume\u0301.txt", &txt},
        {"cafe\u0301.txt", &txt}, {"nai\u0308ve.pdf", &pdf},
    };
    RunLog log(chosen);
    for (const auto &[name, to] : moves)
        log.noteName(name);
    for (const auto &[name, to] : moves) {
        writeFile(std::filesystem::path(to->path()) / name, "moved");
        log.moved(name, *to, name);
    }

    const QString path = QString::fromStdString(chosen);
    QCOMPARE(writtenLines(log),
             (QStringList{
                 u"Moved: %1/cafe\\u0301.pdf -> %1/Pdf/cafe\\u0301.pdf"_s.arg(path),
                 u"Moved: %1/re\u0301sume\u0301.pdf -> %1/Pdf/re\u0301sume\u0301.pdf"_s.arg(path),
                 u"Moved: %1/re\\u0301sume\\u0301.txt -> %1/Txt/re\\u0301sume\\u0301.txt"_s.arg(path),
                 u"Moved: %1/cafe\u0301.txt -> %1/Txt/cafe\u0301.txt"_s.arg(path),
                 u"Moved: %1/nai\\u0308ve.pdf -> %1/Pdf/nai\\u0308ve.pdf"_s.arg(path),
             }));
}

namespace {

// The effective user for as long as it lives: root reads any folder, whatever its mode says.
class NotRoot
{
public:
    NotRoot() : m_was(geteuid())
    {
        if (m_was == 0)
            m_changed = seteuid(nobody) == 0;
    }
    ~NotRoot()
    {
        if (m_changed && seteuid(m_was) != 0)
            qFatal("cannot become root again");
    }
    NotRoot(const NotRoot &) = delete;
    NotRoot &operator=(const NotRoot &) = delete;
    bool holds() const { return geteuid() != 0; }

private:
    static constexpr uid_t nobody = 65534;
    uid_t m_was;
    bool m_changed = false;
};

} // namespace

// Without the folder's names there is no telling: a name that is not already composed shows its escapes.
void TestShownName::aDestinationThatCannotBeReadShowsTheNameApart()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    const std::filesystem::path documents = temp.path() / "Documents";
    std::filesystem::create_directory(documents);
    writeFile(documents / "cafe\u0301.pdf", "moved");
    const OpenFolder destination = OpenFolder::open(documents.string());
    // Moves into it still work; listing it does not.
    std::filesystem::permissions(documents, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec |
                                                std::filesystem::perms::others_exec);

    RunLog log(chosen);
    log.noteName("cafe\u0301.pdf");
    {
        const NotRoot user;
        QVERIFY(user.holds());
        log.moved("cafe\u0301.pdf", destination, "cafe\u0301.pdf");
    }
    log.moved("Kelvin.pdf", destination, "Kelvin.pdf");
    const QStringList lines = writtenLines(log);
    std::filesystem::permissions(documents, std::filesystem::perms::owner_all);

    const QString path = QString::fromStdString(chosen);
    QCOMPARE(lines, (QStringList{
                        u"Moved: %1/cafe\\u0301.pdf -> %1/Documents/cafe\\u0301.pdf"_s.arg(path),
                        u"Moved: %1/Kelvin.pdf -> %1/Documents/Kelvin.pdf"_s.arg(path),
                    }));
}

QTEST_GUILESS_MAIN(TestShownName)
#include "tst_shownname.moc"
