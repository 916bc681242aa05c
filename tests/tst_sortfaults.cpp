// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "fixture.h"
#include "realfs.h"
#include "windowdriver.h"

#include <QTest>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

// Odd entries in a user's folder: the run reports them, loses nothing, and goes on to the end.
class TestSortFaults : public QObject
{
    Q_OBJECT

private slots:
    void danglingLinkAtChosenName();
    void fileWhereAFolderMustBe_data();
    void fileWhereAFolderMustBe();
    void freeNameTooLong();
    void lockedFilesLeaveNoEmptyFolder();
    void linkLoop();
    void markupInName();
    void namesShown_data();
    void namesShown();
    void namesDifferingInBytesDiffer();
    void linkInPlaceOfAFolder_data();
    void linkInPlaceOfAFolder();
};

enum class PlainFiles { Move, Stay };

// Sorts every category, or every one but Plain Files; returns the lines about single files, sorted, when the run
// opened and closed as it must.
static std::optional<QStringList> sortAll(const Fixture &fixture, int considered,
                                          PlainFiles plainFiles = PlainFiles::Move)
{
    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.setBox("All", false);
    driver.setBox("PlainFiles", plainFiles == PlainFiles::Stay);
    driver.start({QMessageBox::Yes});
    QStringList lines = driver.paneLines();
    if (lines.size() < 2 || lines.takeFirst() != u"Result Summary: "_s ||
        processFinishedCount(lines.takeLast()) != considered) {
        qWarning() << "unexpected pane:" << driver.paneLines();
        return std::nullopt;
    }
    lines.sort();
    return lines;
}

void TestSortFaults::danglingLinkAtChosenName()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "report");
    fs::create_directories(fixture.dir() / "Documents/Pdf");
    fs::create_symlink(fixture.dir() / "nowhere", fixture.dir() / "Documents/Pdf/report.pdf");

    const std::optional<QStringList> run = sortAll(fixture, 1);
    QVERIFY(run);
    const QStringList &lines = *run;

    QCOMPARE(lines, QStringList(u"Moved: "_s + fixture.pathOf("report.pdf") + u" -> "_s +
                                fixture.pathOf("Documents/Pdf/report1.pdf")));
    QCOMPARE(fixture.read("Documents/Pdf/report1.pdf"), "report"s);
    QCOMPARE(fs::read_symlink(fixture.dir() / "Documents/Pdf/report.pdf"), fixture.dir() / "nowhere");
}

void TestSortFaults::fileWhereAFolderMustBe_data()
{
    QTest::addColumn<QString>("blocker");
    // A top-level file named Documents counts as a file of the folder.
    QTest::addColumn<int>("considered");
    QTest::newRow("category folder") << u"Documents"_s << 3;
    QTest::newRow("extension folder") << u"Documents/Pdf"_s << 2;
}

void TestSortFaults::fileWhereAFolderMustBe()
{
    QFETCH(QString, blocker);
    QFETCH(int, considered);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write(blocker.toStdString(), "not a folder");
    fixture.write("report.pdf", "report");
    fixture.write("clip.mp4", "clip");

    // Keeps a top-level file named Documents where it is.
    const std::optional<QStringList> run = sortAll(fixture, considered, PlainFiles::Stay);
    QVERIFY(run);
    const QStringList &lines = *run;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], u"Error moving file "_s + fixture.pathOf("report.pdf") + u": filesystem error: "_s +
                           u"cannot create directories: Not a directory ["_s + fixture.pathOf("Documents/Pdf") +
                           u"]"_s);
    QCOMPARE(lines[1], u"Moved: "_s + fixture.pathOf("clip.mp4") + u" -> "_s + fixture.pathOf("Videos/Mp4/clip.mp4"));
    QCOMPARE(fixture.read("report.pdf"), "report"s);
    QCOMPARE(fixture.read(blocker.toStdString()), "not a folder"s);
}

void TestSortFaults::freeNameTooLong()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    // The longest name the folder can hold; its numbered form is one byte too long.
    const std::string name = std::string(251, 'n') + ".txt";
    fixture.write(name, "mine");
    fixture.write("Documents/Txt/" + name, "already there");
    fixture.write("notes.txt", "notes");

    const std::optional<QStringList> run = sortAll(fixture, 2);
    QVERIFY(run);
    const QStringList &lines = *run;

    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(u"Error moving file "_s + fixture.pathOf(name) +
                                 u": filesystem error: cannot find a free name short enough for the file system: "
                                 u"File name too long"_s),
             qPrintable(lines[0]));
    QCOMPARE(lines[1],
             u"Moved: "_s + fixture.pathOf("notes.txt") + u" -> "_s + fixture.pathOf("Documents/Txt/notes.txt"));
    QCOMPARE(fixture.read(name), "mine"s);
    QCOMPARE(fixture.read("Documents/Txt/" + name), "already there"s);
}

void TestSortFaults::lockedFilesLeaveNoEmptyFolder()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("locked.pdf", "pdf");
    fixture.write("locked.jpg", "jpg");
    fixture.write("song.mp3", "song");
    // The user's own empty folder, which the run must not take away.
    fs::create_directory(fixture.dir() / "Images");
    const ImmutableFlag lockedPdf(fixture.dir() / "locked.pdf");
    const ImmutableFlag lockedJpg(fixture.dir() / "locked.jpg");
    QVERIFY2(lockedPdf.isSet() && lockedJpg.isSet(), "the immutable attribute cannot be set here");

    const std::optional<QStringList> run = sortAll(fixture, 3);
    QVERIFY(run);
    const QStringList &lines = *run;

    QCOMPARE(lines.size(), 3);
    for (int line = 0; line < 2; ++line) {
        const std::string name = line == 0 ? "locked.jpg" : "locked.pdf";
        QVERIFY2(lines[line].startsWith(u"Error moving file "_s + fixture.pathOf(name) +
                                        u": filesystem error: cannot rename: Operation not permitted"_s),
                 qPrintable(lines[line]));
        QCOMPARE(fixture.read(name), name.substr(name.size() - 3));
    }
    QCOMPARE(lines[2], u"Moved: "_s + fixture.pathOf("song.mp3") + u" -> "_s + fixture.pathOf("Audios/Mp3/song.mp3"));
    QVERIFY(!fs::exists(fixture.dir() / "Documents"));
    QVERIFY(!fs::exists(fixture.dir() / "Images/Jpg"));
    QVERIFY(fs::is_directory(fixture.dir() / "Images"));
    QCOMPARE(fixture.read("Audios/Mp3/song.mp3"), "song"s);
}

void TestSortFaults::linkLoop()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fs::create_symlink("loop.pdf", fixture.dir() / "loop.pdf");
    fixture.write("report.pdf", "report");

    const std::optional<QStringList> run = sortAll(fixture, 1);
    QVERIFY(run);
    const QStringList &lines = *run;

    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(u"Error moving file "_s + fixture.pathOf("loop.pdf") + u": "_s), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(u"Too many levels of symbolic links"_s), qPrintable(lines[0]));
    QCOMPARE(lines[1],
             u"Moved: "_s + fixture.pathOf("report.pdf") + u" -> "_s + fixture.pathOf("Documents/Pdf/report.pdf"));
    QVERIFY(fs::is_symlink(fixture.dir() / "loop.pdf"));
}

void TestSortFaults::markupInName()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    for (const char *name : {"<b>bold<b>.txt", "<img src=x>.txt", "a &amp; b.txt"})
        fixture.write(name, name);

    const std::optional<QStringList> run = sortAll(fixture, 3);
    QVERIFY(run);
    const QStringList &lines = *run;

    QStringList expected;
    for (const char *name : {"<b>bold<b>.txt", "<img src=x>.txt", "a &amp; b.txt"})
        expected.append(u"Moved: "_s + fixture.pathOf(name) + u" -> "_s + fixture.pathOf("Documents/Txt/"s + name));
    expected.sort();
    QCOMPARE(lines, expected);
}

void TestSortFaults::namesShown_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9 \xff.txt") << u"caf\\xe9 \\xff.txt"_s;
    QTest::newRow("newline") << QByteArray("two\nlines.txt") << u"two\\nlines.txt"_s;
    QTest::newRow("a line of its own") << QByteArray("x\nMoved: a -> b.txt") << u"x\\nMoved: a -> b.txt"_s;
    QTest::newRow("control character") << QByteArray("ctl\x01.txt") << u"ctl\\x01.txt"_s;
    QTest::newRow("tab") << QByteArray("tab\there.txt") << u"tab\\there.txt"_s;
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8"
                                                  "b.txt")
                                    << u"a\\u2028b.txt"_s;
    QTest::newRow("right-to-left override") << QByteArray("a\xe2\x80\xaetxt.exe.txt") << u"a\\u202etxt.exe.txt"_s;
    QTest::newRow("C1 control") << QByteArray("a\xc2\x85"
                                              "b.txt")
                                << u"a\\u0085b.txt"_s;
    QTest::newRow("blanks and emoji") << QByteArray("  party \xf0\x9f\x8e\x89 .txt") << u"  party \U0001F389 .txt"_s;
    QTest::newRow("accents") << QByteArray("caf\xc3\xa9.txt") << u"caf\u00e9.txt"_s;
    QTest::newRow("backslash") << QByteArray("back\\slash.txt") << u"back\\slash.txt"_s;
    QTest::newRow("backslash before an escape's letter") << QByteArray("back\\x41.txt") << u"back\\\\x41.txt"_s;
    QTest::newRow("backslash before a shown byte") << QByteArray("back\\\xff.txt") << u"back\\\\\\xff.txt"_s;
}

void TestSortFaults::namesShown()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write(name.toStdString(), "bytes");

    const std::optional<QStringList> run = sortAll(fixture, 1);
    QVERIFY(run);

    QCOMPARE(*run, QStringList(u"Moved: "_s + fixture.path() + u'/' + shown + u" -> "_s + fixture.path() +
                               u"/Documents/Txt/"_s + shown));
    QCOMPARE(fixture.read("Documents/Txt/" + name.toStdString()), "bytes"s);
}

void TestSortFaults::namesDifferingInBytesDiffer()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("dup\xff.qqq", "ff");
    fixture.write("dup\xfe.qqq", "fe");

    const std::optional<QStringList> run = sortAll(fixture, 2);
    QVERIFY(run);

    QCOMPARE(*run, QStringList({u"Moved: "_s + fixture.path() + u"/dup\\xfe.qqq -> "_s + fixture.path() +
                                    u"/Uncategorized/dup\\xfe.qqq"_s,
                                u"Moved: "_s + fixture.path() + u"/dup\\xff.qqq -> "_s + fixture.path() +
                                    u"/Uncategorized/dup\\xff.qqq"_s}));
}

void TestSortFaults::linkInPlaceOfAFolder_data()
{
    QTest::addColumn<QString>("link");
    // Beside the chosen folder, in the test's own temporary folder.
    QTest::addColumn<QString>("target");
    // A top-level link to a file counts as a file of the folder.
    QTest::addColumn<int>("considered");
    QTest::newRow("Documents to a folder outside") << u"Documents"_s << u"outside"_s << 3;
    QTest::newRow("Documents dangling") << u"Documents"_s << u"nowhere"_s << 3;
    QTest::newRow("Documents to a file") << u"Documents"_s << u"outside/file"_s << 4;
    QTest::newRow("Documents/Pdf to a folder outside") << u"Documents/Pdf"_s << u"outside"_s << 3;
    QTest::newRow("Documents/Pdf dangling") << u"Documents/Pdf"_s << u"nowhere"_s << 3;
    QTest::newRow("Documents/Pdf to a file") << u"Documents/Pdf"_s << u"outside/file"_s << 3;
}

void TestSortFaults::linkInPlaceOfAFolder()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, considered);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    const fs::path outside = fixture.dir().parent_path() / "outside";
    fs::create_directory(outside);
    writeFile(outside / "file", "outside");
    fixture.write("report.pdf", "report");
    fixture.write("notes.pdf", "notes");
    fixture.write("clip.mp4", "clip");
    fs::create_directories((fixture.dir() / link.toStdString()).parent_path());
    fs::create_symlink(fixture.dir().parent_path() / target.toStdString(), fixture.dir() / link.toStdString());

    // Keeps a top-level link named Documents where it is.
    const std::optional<QStringList> run = sortAll(fixture, considered, PlainFiles::Stay);
    QVERIFY(run);
    const QStringList &lines = *run;

    const QString error = u": filesystem error: cannot create directories: "_s +
                          u"A symbolic link stands where a folder must be ["_s + fixture.pathOf("Documents/Pdf") +
                          u"]"_s;
    QCOMPARE(lines, QStringList({u"Error moving file "_s + fixture.pathOf("notes.pdf") + error,
                                 u"Error moving file "_s + fixture.pathOf("report.pdf") + error,
                                 u"Moved: "_s + fixture.pathOf("clip.mp4") + u" -> "_s +
                                     fixture.pathOf("Videos/Mp4/clip.mp4")}));
    QCOMPARE(fixture.read("report.pdf"), "report"s);
    QCOMPARE(fixture.read("notes.pdf"), "notes"s);
    QVERIFY(fs::is_symlink(fixture.dir() / link.toStdString()));
    QCOMPARE(readFile(outside / "file"), "outside"s);
    int outsideEntries = 0;
    for ([[maybe_unused]] const fs::directory_entry &entry : fs::directory_iterator(outside))
        ++outsideEntries;
    QCOMPARE(outsideEntries, 1);
}

QTEST_MAIN(TestSortFaults)
#include "tst_sortfaults.moc"
