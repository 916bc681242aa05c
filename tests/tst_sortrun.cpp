// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "currentfolder.h"
#include "fixture.h"
#include "windowdriver.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

// Sort runs as a user starts them: type the path, click Start, answer the boxes.
class TestSortRun : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void boxes_data();
    void boxes();
    void trailingSeparator();
    void plainFilesSwitch_data();
    void plainFilesSwitch();
};

void TestSortRun::layout()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    // Every file the run considers, with where it must end up; empty means it stays.
    const QList<std::pair<std::string, std::string>> files = {
        {"report.pdf", "Documents/Pdf/report1.pdf"},
        {"REPORT.PDF", "Documents/Pdf/REPORT.PDF"},
        {"café.PDF", "Documents/Pdf/café.PDF"},
        {"Holiday.JPeG", "Images/Jpeg/Holiday.JPeG"},
        {"main.cpp", "Programming-Languages/Cpp/main.cpp"},
        {"clip.264", "Videos/264/clip.264"},
        {"clip.mp4;v=1", "Videos/Mp4;v=1/clip.mp4;v=1"},
        {"movie.ratDVD", "Videos/Ratdvd/movie.ratDVD"},
        {"movie.RATDVD", "Videos/Ratdvd/movie.RATDVD"},
        {"backup.tar", "System-Files/Tar/backup.tar"},
        {"backup.tar.gz", "Uncategorized/backup.tar.gz"},
        {"Makefile", "Plain-Files/Makefile"},
        {"notes.", "Uncategorized/notes."},
        {"a..b", "Uncategorized/a..b"},
        {"id.SSH", "Uncategorized/id.SSH"},
        {"DESKTOP.INI", "Uncategorized/DESKTOP.INI"},
        {"Setup.exe", "Executables/Exe/Setup.exe"},
        {"Home.lnk", "Shortcuts/Lnk/Home.lnk"},
        {"song.mp3", "Audios/Mp3/song.mp3"},
        {"desktop.ini", ""},
        // Downloads in progress, and the files that a .part stands beside and an .aria2 names.
        {"big.iso.part", ""},
        {"big.iso", ""},
        {"x.iso.aria2", ""},
        {"x.iso", ""},
        {"report.partial", ""},
        {"setup.exe.crdownload", ""},
        {"page.download", ""},
        {"a.opdownload", ""},
        {"film.mkv.!qB", ""},
        {"film.mkv.!ut", ""},
        {"upload.zip.filepart", ""},
        // Matched exactly, case included; only .part and .aria2 hold another file back.
        {"BIG.ISO.PART", "Uncategorized/BIG.ISO.PART"},
        {"X.ISO", "Uncategorized/X.ISO"},
        {"setup.exe", "Executables/Exe/setup.exe"},
    };
    // Never counted, never moved.
    const QList<std::string> skipped = {".bashrc",      "..bashrc",      ".config.json",
                                        "...",          "old.bashrc",    "id.ssh",
                                        "Quillmar.cpp", "Sub/inner.pdf", "Documents/Pdf/report.pdf"};
    for (const auto &[name, destination] : files)
        fixture.write(name, "content of " + name);
    for (const std::string &name : skipped)
        fixture.write(name, "content of " + name);

    WindowDriver driver;
    const QList<ModalAnswerer::Box> boxes = driver.sortAll(fixture.path());
    QCOMPARE(boxes.size(), 1);

    QStringList moved;
    for (const auto &[name, destination] : files) {
        const std::string endsAt = destination.empty() ? name : destination;
        QVERIFY2(fixture.isFile(endsAt), endsAt.c_str());
        QCOMPARE(fixture.read(endsAt), "content of " + name);
        if (!destination.empty()) {
            QVERIFY2(!fs::exists(fs::symlink_status(fixture.dir() / name)), name.c_str());
            moved.append(u"Moved: "_s + fixture.pathOf(name) + u" -> "_s + fixture.pathOf(destination));
        }
    }
    for (const std::string &name : skipped)
        QCOMPARE(fixture.read(name), "content of " + name);

    QStringList lines = driver.paneLines();
    QCOMPARE(lines.takeFirst(), u"Result Summary: "_s);
    QCOMPARE(processFinishedCount(lines.takeLast()), files.size());
    // The listing's order is the file system's.
    lines.sort();
    moved.sort();
    QCOMPARE(lines, moved);

    // A second run sees only what stayed; the folders it made are left alone.
    driver.start({QMessageBox::Yes});
    lines = driver.paneLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(processFinishedCount(lines.last()), 12);
    QCOMPARE(fixture.read("Sub/inner.pdf"), "content of Sub/inner.pdf"s);
}

void TestSortRun::boxes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("typedIsCurrentDir");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("sorts");

    const QString dir = u"{dir}"_s;
    using B = QMessageBox::StandardButton;
    const QString confirm = u"Confirmation"_s;
    const QString error = u"Error"_s;
    const QString current = u"Current Directory"_s;
    QTest::newRow("confirmed") << dir << false << QList{B::Yes} << QStringList{confirm} << true;
    QTest::newRow("No at the first box") << dir << false << QList{B::No} << QStringList{confirm} << false;
    QTest::newRow("empty field, Yes") << QString() << false << QList{B::Yes, B::Ok} << QStringList{confirm, error}
                                      << false;
    QTest::newRow("empty field, No") << QString() << false << QList{B::No} << QStringList{confirm} << false;
    QTest::newRow("in double quotes") << u"\"{dir}\""_s << false << QList{B::Yes} << QStringList{confirm} << true;
    QTest::newRow("only double quotes") << u"\"\""_s << false << QList{B::Yes, B::Ok} << QStringList{confirm, error}
                                        << false;
    QTest::newRow("missing folder") << u"{dir}/missing"_s << false << QList{B::Yes, B::Ok}
                                    << QStringList{confirm, error} << false;
    QTest::newRow("a file") << u"{dir}/report.pdf"_s << false << QList{B::Yes, B::Ok} << QStringList{confirm, error}
                            << false;
    QTest::newRow("blank in front") << u" {dir}"_s << false << QList{B::Yes, B::Ok} << QStringList{confirm, error}
                                    << false;
    QTest::newRow("current folder, Yes") << dir << true << QList{B::Yes, B::Yes} << QStringList{confirm, current}
                                         << true;
    QTest::newRow("current folder, No") << dir << true << QList{B::Yes, B::No} << QStringList{confirm, current}
                                        << false;
    // The current folder however the text writes it: the question compares the folder meant, not the text.
    QTest::newRow("current folder with a separator")
        << u"{dir}/"_s << true << QList{B::Yes, B::Yes} << QStringList{confirm, current} << true;
    QTest::newRow("current folder in quotes")
        << u"\"{dir}\""_s << true << QList{B::Yes, B::No} << QStringList{confirm, current} << false;
    QTest::newRow("current folder as .") << u"."_s << true << QList{B::Yes, B::No} << QStringList{confirm, current}
                                         << false;
    QTest::newRow("current folder through a link")
        << u"{link}"_s << true << QList{B::Yes, B::Yes} << QStringList{confirm, current} << true;
    QTest::newRow("current folder as ~, the home folder")
        << u"~"_s << true << QList{B::Yes, B::No} << QStringList{confirm, current} << false;
    QTest::newRow("the home folder elsewhere") << u"~/"_s << false << QList{B::Yes} << QStringList{confirm} << true;
}

void TestSortRun::boxes()
{
    QFETCH(QString, typed);
    QFETCH(bool, typedIsCurrentDir);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, sorts);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "report");
    const CurrentFolder current(typedIsCurrentDir ? fixture.path() : QDir::currentPath());
    QVERIFY(current.isSet());
    // The home folder is the folder to sort, wherever the text says ~.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", fixture.dir().c_str());
    const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
    const TemporaryFolder elsewhere;
    const fs::path link = elsewhere.path() / "link";
    fs::create_directory_symlink(fixture.dir(), link);

    WindowDriver driver;
    driver.setBox("All", false);
    driver.typePath(
        typed.replace(u"{dir}"_s, fixture.path()).replace(u"{link}"_s, QString::fromStdString(link.string())));
    const QList<ModalAnswerer::Box> boxes = driver.start(answers);

    QCOMPARE(boxes.size(), titles.size());
    for (int i = 0; i < boxes.size(); ++i) {
        const ModalAnswerer::Box &box = boxes[i];
        QCOMPARE(box.title, titles[i]);
        if (box.title == u"Error"_s) {
            QCOMPARE(box.text, u"Invalid directory path. Please try again."_s);
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        } else {
            QCOMPARE(box.text, box.title == u"Confirmation"_s
                                   ? u"Are you sure you want to proceed sorting? This cannot be UNDONE."_s
                                   : u"Are you sure you want to continue operating with current Directory? "
                                     "This can not be UNDONE."_s);
            QCOMPARE(box.icon, QMessageBox::Question);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
    QCOMPARE(fixture.isFile("Documents/Pdf/report.pdf"), sorts);
    QCOMPARE(fixture.isFile("report.pdf"), !sorts);
    QCOMPARE(driver.paneLines().isEmpty(), !sorts);
    QCOMPARE(fs::exists(fixture.dir() / "Documents"), sorts);
}

void TestSortRun::trailingSeparator()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "report");

    WindowDriver driver;
    driver.sortAll(fixture.path() + u'/');

    QVERIFY(fixture.isFile("Documents/Pdf/report.pdf"));
    const QStringList lines = driver.paneLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1], u"Moved: "_s + fixture.pathOf("report.pdf") + u" -> "_s + fixture.path() +
                           u"//Documents/Pdf/report.pdf"_s);
}

void TestSortRun::plainFilesSwitch_data()
{
    QTest::addColumn<bool>("plainFilesChecked");
    QTest::newRow("Plain Files checked") << true;
    QTest::newRow("Plain Files unchecked") << false;
}

void TestSortRun::plainFilesSwitch()
{
    QFETCH(bool, plainFilesChecked);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("Makefile", "all:");
    fixture.write("README", "read me");

    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.setBox("All", false);
    driver.setBox("PlainFiles", plainFilesChecked);
    driver.start({QMessageBox::Yes});

    for (const std::string name : {"Makefile", "README"}) {
        QCOMPARE(fixture.isFile(name), plainFilesChecked);
        QCOMPARE(fixture.isFile("Plain-Files/" + name), !plainFilesChecked);
    }
    QCOMPARE(processFinishedCount(driver.paneLines().last()), 2);
}

QTEST_MAIN(TestSortRun)
#include "tst_sortrun.moc"
