#include "sorting/freename.h"
#include "sorting/renamenoreplace.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

using MoveFunction = std::error_code (*)(const std::string &, const std::string &);
Q_DECLARE_METATYPE(MoveFunction)

// Moving one file: never onto anything that is already there, whatever it is.
class TestFileMove : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noReplace_data();
    void noReplace();
    void freeName_data();
    void freeName();
    void freeNameFailures_data();
    void freeNameFailures();

private:
    std::unique_ptr<QTemporaryDir> temp;
    fs::path root;
};

static void writeFile(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

static std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void TestFileMove::init()
{
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
    root = fs::path(temp->path().toStdString());
}

void TestFileMove::noReplace_data()
{
    QTest::addColumn<MoveFunction>("move");
    QTest::addColumn<QString>("atDestination");
    QTest::addColumn<bool>("moves");

    for (const auto &[name, move] : {std::pair{"rename", &renameNoReplace}, std::pair{"link", &moveByLink}}) {
        QTest::addRow("%s, free name", name) << MoveFunction(move) << QString() << true;
        QTest::addRow("%s, file there", name) << MoveFunction(move) << u"file"_s << false;
        QTest::addRow("%s, dangling link there", name) << MoveFunction(move) << u"dangling link"_s << false;
        QTest::addRow("%s, link to a file there", name) << MoveFunction(move) << u"link"_s << false;
        QTest::addRow("%s, folder there", name) << MoveFunction(move) << u"folder"_s << false;
    }
}

void TestFileMove::noReplace()
{
    QFETCH(MoveFunction, move);
    QFETCH(QString, atDestination);
    QFETCH(bool, moves);

    const fs::path source = root / "report.pdf";
    const fs::path destination = root / "taken.pdf";
    const fs::path other = root / "other";
    writeFile(source, "moving");
    writeFile(other, "other");
    if (atDestination == u"file"_s)
        writeFile(destination, "already there");
    else if (atDestination == u"dangling link"_s)
        fs::create_symlink(root / "nowhere", destination);
    else if (atDestination == u"link"_s)
        fs::create_symlink(other, destination);
    else if (atDestination == u"folder"_s)
        fs::create_directory(destination);
    const fs::file_status before = fs::symlink_status(destination);

    const std::error_code error = move(source.string(), destination.string());

    if (moves) {
        QVERIFY2(!error, error.message().c_str());
        QVERIFY(!fs::exists(fs::symlink_status(source)));
        QCOMPARE(readFile(destination), "moving"s);
        return;
    }
    QCOMPARE(error, std::make_error_code(std::errc::file_exists));
    QCOMPARE(readFile(source), "moving"s);
    QCOMPARE(fs::symlink_status(destination).type(), before.type());
    if (atDestination == u"file"_s)
        QCOMPARE(readFile(destination), "already there"s);
    if (atDestination.contains(u"link"_s))
        QCOMPARE(fs::read_symlink(destination), atDestination == u"link"_s ? other : root / "nowhere");
    QCOMPARE(readFile(other), "other"s);
}

void TestFileMove::freeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << u"report.pdf"_s << QStringList() << u"report.pdf"_s;
    QTest::newRow("taken once") << u"report.pdf"_s << QStringList{u"report.pdf"_s} << u"report1.pdf"_s;
    QTest::newRow("taken thrice") << u"report.pdf"_s << QStringList{u"report.pdf"_s, u"report1.pdf"_s, u"report2.pdf"_s}
                                  << u"report3.pdf"_s;
    QTest::newRow("gap is used") << u"report.pdf"_s << QStringList{u"report.pdf"_s, u"report2.pdf"_s}
                                 << u"report1.pdf"_s;
    QTest::newRow("no extension") << u"README"_s << QStringList{u"README"_s} << u"README1"_s;
    QTest::newRow("last extension only") << u"archive.tar.gz"_s << QStringList{u"archive.tar.gz"_s}
                                         << u"archive.tar1.gz"_s;
    QTest::newRow("ends in a period") << u"notes."_s << QStringList{u"notes."_s} << u"notes1."_s;
    QTest::newRow("taken by a folder") << u"report.pdf"_s << QStringList{u"report.pdf/"_s} << u"report1.pdf"_s;
    QTest::newRow("taken by a dangling link") << u"report.pdf"_s << QStringList{u"report.pdf->"_s} << u"report1.pdf"_s;
    QTest::newRow("markup") << u"<b>bold<b>.txt"_s << QStringList{u"<b>bold<b>.txt"_s} << u"<b>bold<b>1.txt"_s;
}

void TestFileMove::freeName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);

    const fs::path folder = root / "Documents" / "Pdf";
    fs::create_directories(folder);
    for (const QString &entry : taken) {
        if (entry.endsWith(u'/'))
            fs::create_directory(folder / entry.chopped(1).toStdString());
        else if (entry.endsWith(u"->"_s))
            fs::create_symlink(root / "nowhere", folder / entry.chopped(2).toStdString());
        else
            writeFile(folder / entry.toStdString(), "taken");
    }
    const fs::path source = root / name.toStdString();
    writeFile(source, "moving");

    const std::string moved = moveToFreeName(source.string(), folder.string());

    QCOMPARE(QString::fromStdString(moved), QString::fromStdString((folder / expected.toStdString()).string()));
    QCOMPARE(readFile(moved), "moving"s);
    QVERIFY(!fs::exists(fs::symlink_status(source)));
    for (const QString &entry : taken) {
        if (!entry.endsWith(u'/') && !entry.endsWith(u"->"_s))
            QCOMPARE(readFile(folder / entry.toStdString()), "taken"s);
    }
}

void TestFileMove::freeNameFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("error");

    QTest::newRow("source vanished") << u"vanished"_s << ENOENT;
    QTest::newRow("free name too long") << u"too long"_s << ENAMETOOLONG;
    QTest::newRow("folder missing") << u"no folder"_s << ENOENT;
}

void TestFileMove::freeNameFailures()
{
    QFETCH(QString, failure);
    QFETCH(int, error);

    const fs::path folder = root / "Documents" / "Txt";
    fs::create_directories(folder);
    // The longest name a folder can hold: the numbered one is one byte too long.
    const std::string name = failure == u"too long"_s ? std::string(251, 'n') + ".txt" : "notes.txt";
    const fs::path source = root / name;
    if (failure != u"vanished"_s)
        writeFile(source, "stays");
    if (failure == u"too long"_s)
        writeFile(folder / name, "taken");
    const fs::path target = failure == u"no folder"_s ? root / "Missing" : folder;

    try {
        moveToFreeName(source.string(), target.string());
        QFAIL("the move did not report its failure");
    } catch (const fs::filesystem_error &thrown) {
        QCOMPARE(thrown.code().value(), error);
        QCOMPARE(thrown.path1(), source);
    }
    if (failure != u"vanished"_s)
        QCOMPARE(readFile(source), "stays"s);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder))
        ++entries;
    QCOMPARE(entries, std::size_t(failure == u"too long"_s ? 1 : 0));
}

QTEST_APPLESS_MAIN(TestFileMove)
#include "tst_filemove.moc"
