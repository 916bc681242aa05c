#include "classification/filetests.h"
#include "classification/tables.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// What a run decides from a file's name alone.
class TestFileTests : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void exclusionFollowsOneSwitch_data();
    void exclusionFollowsOneSwitch();
};

static void setAllSwitches(bool value)
{
    for (auto &[category, exclude] : FileCategory)
        exclude = value;
}

void TestFileTests::names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("extension");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<bool>("exception");
    QTest::addColumn<bool>("plain");
    // The category whose switch holds the file back; empty when none does.
    QTest::addColumn<QString>("heldBackBy");
    QTest::addColumn<QByteArray>("categoryPath");

    const QString documents = u"Documents"_s;
    const QString images = u"Images"_s;
    const QString videos = u"Videos"_s;
    const QString code = u"Programming-Languages"_s;
    const QString system = u"System-Files"_s;
    // clang-format off
    QTest::newRow("report.pdf")     << "report.pdf"_ba     << ".pdf"_ba     << false << false << false << false << documents << "Documents/Pdf"_ba;
    QTest::newRow("REPORT.PDF")     << "REPORT.PDF"_ba     << ".PDF"_ba     << false << false << false << false << documents << "Documents/Pdf"_ba;
    QTest::newRow("Holiday.JPeG")   << "Holiday.JPeG"_ba   << ".JPeG"_ba    << false << false << false << false << images    << "Images/Jpeg"_ba;
    QTest::newRow("main.cpp")       << "main.cpp"_ba       << ".cpp"_ba     << false << false << false << false << code      << "Programming-Languages/Cpp"_ba;
    QTest::newRow("clip.264")       << "clip.264"_ba       << ".264"_ba     << false << false << false << false << videos    << "Videos/264"_ba;
    QTest::newRow("clip.mp4;v=1")   << "clip.mp4;v=1"_ba   << ".mp4;v=1"_ba << false << false << false << false << videos    << "Videos/Mp4;v=1"_ba;
    QTest::newRow("backup.tar")     << "backup.tar"_ba     << ".tar"_ba     << false << false << false << false << system    << "System-Files/Tar"_ba;
    QTest::newRow("backup.tar.gz")  << "backup.tar.gz"_ba  << ".gz"_ba      << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("Makefile")       << "Makefile"_ba       << ""_ba         << false << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("notes.")         << "notes."_ba         << "."_ba        << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("a..b")           << "a..b"_ba           << ".b"_ba       << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow(".bashrc")        << ".bashrc"_ba        << ""_ba         << true  << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("..bashrc")       << "..bashrc"_ba       << ".bashrc"_ba  << true  << true  << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("old.bashrc")     << "old.bashrc"_ba     << ".bashrc"_ba  << false << true  << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("work.profile")   << "work.profile"_ba   << ".profile"_ba << false << true  << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("id.ssh")         << "id.ssh"_ba         << ".ssh"_ba     << false << true  << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("id.SSH")         << "id.SSH"_ba         << ".SSH"_ba     << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow(".ssh")           << ".ssh"_ba           << ""_ba         << true  << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("desktop.ini")    << "desktop.ini"_ba    << ".ini"_ba     << false << false << true  << false << QString() << "Uncategorized"_ba;
    QTest::newRow("DESKTOP.INI")    << "DESKTOP.INI"_ba    << ".INI"_ba     << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow(".ini")           << ".ini"_ba           << ""_ba         << true  << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow(".config.json")   << ".config.json"_ba   << ".json"_ba    << true  << false << false << false << code      << "Programming-Languages/Json"_ba;
    QTest::newRow("three periods")  << "..."_ba            << "."_ba        << true  << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("movie.ratDVD")   << "movie.ratDVD"_ba   << ".ratDVD"_ba  << false << false << false << false << videos    << "Videos/Ratdvd"_ba;
    QTest::newRow("movie.RATDVD")   << "movie.RATDVD"_ba   << ".RATDVD"_ba  << false << false << false << false << videos    << "Videos/Ratdvd"_ba;
    QTest::newRow("movie.ratdvd")   << "movie.ratdvd"_ba   << ".ratdvd"_ba  << false << false << false << false << videos    << "Videos/Ratdvd"_ba;
    QTest::newRow("film.MKV3D")     << "film.MKV3D"_ba     << ".MKV3D"_ba   << false << false << false << false << videos    << "Videos/Mkv3d"_ba;
    QTest::newRow("empty")          << ""_ba               << ""_ba         << false << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("period alone")   << "."_ba              << ""_ba         << true  << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("two periods")    << ".."_ba             << ""_ba         << true  << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("café.PDF")       << "café.PDF"_ba       << ".PDF"_ba     << false << false << false << false << documents << "Documents/Pdf"_ba;
    QTest::newRow("photo.jpé")      << "photo.jpé"_ba      << ".jpé"_ba     << false << false << false << false << QString() << "Uncategorized"_ba;
    QTest::newRow("not UTF-8 stem") << "caf\xe9.txt"_ba    << ".txt"_ba     << false << false << false << false << documents << "Documents/Txt"_ba;
    QTest::newRow("full path")      << "/home/u/dir.d/Makefile"_ba << ""_ba << false << false << false << true  << QString() << "Plain-Files"_ba;
    QTest::newRow("path, period in folder") << "/home/u/dir.d/notes.md"_ba << ".md"_ba << false << false << false << false << documents << "Documents/Md"_ba;
    // clang-format on
}

void TestFileTests::names()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, extension);
    QFETCH(bool, hidden);
    QFETCH(bool, critical);
    QFETCH(bool, exception);
    QFETCH(bool, plain);
    QFETCH(QString, heldBackBy);
    QFETCH(QByteArray, categoryPath);

    const std::string_view text(name.constData(), name.size());
    const std::string_view found = filetests::extensionOf(text);
    QCOMPARE(QByteArray(found.data(), qsizetype(found.size())), extension);
    QCOMPARE(filetests::isPlain(text), plain);
    if (!text.starts_with('/')) {
        QCOMPARE(filetests::isHidden(text), hidden);
        QCOMPARE(filetests::isCritical(text), critical);
        QCOMPARE(filetests::isException(text), exception);
    }
    QCOMPARE(QByteArray::fromStdString(filetests::categoryPath(text)), categoryPath);

    for (const bool value : {false, true}) {
        setAllSwitches(value);
        QCOMPARE(filetests::isExcluded(text), value && !heldBackBy.isEmpty());
    }
}

void TestFileTests::exclusionFollowsOneSwitch_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("category");

    QTest::newRow("report.pdf") << "report.pdf"_ba << u"Documents"_s;
    QTest::newRow("REPORT.PDF") << "REPORT.PDF"_ba << u"Documents"_s;
    QTest::newRow("IMG_0001.JPG") << "IMG_0001.JPG"_ba << u"Images"_s;
    QTest::newRow("movie.ratDVD") << "movie.ratDVD"_ba << u"Videos"_s;
    QTest::newRow("movie.RATDVD") << "movie.RATDVD"_ba << u"Videos"_s;
    QTest::newRow("Setup.EXE") << "Setup.EXE"_ba << u"Executables"_s;
    QTest::newRow("main.cpp") << "main.cpp"_ba << u"Programming-Languages"_s;
}

// A file is held back by the switch of its own category and by no other.
void TestFileTests::exclusionFollowsOneSwitch()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, category);

    const std::string text = name.toStdString();
    for (auto &[candidate, exclude] : FileCategory) {
        setAllSwitches(false);
        exclude = true;
        QCOMPARE(filetests::isExcluded(text), candidate == category.toStdString());
    }
    setAllSwitches(true);
    FileCategory[category.toStdString()] = false;
    QVERIFY(!filetests::isExcluded(text));
}

QTEST_APPLESS_MAIN(TestFileTests)
#include "tst_filetests.moc"
