#include "classification/tables.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

// The built-in data every decision of a run rests on: one wrong key files a user's files under "Uncategorized".
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void switchesStartOff();
    void categorySizes_data();
    void categorySizes();
    void mappings_data();
    void mappings();
    void notKeys_data();
    void notKeys();
    void keyShape();
    void skipLists();
    void lookupIgnoresLetterCase_data();
    void lookupIgnoresLetterCase();
};

static const QStringList categoryNames = {
    u"Documents"_s,    u"Images"_s,      u"Audios"_s,      u"Videos"_s,   u"Programming-Languages"_s,
    u"System-Files"_s, u"Plain-Files"_s, u"Executables"_s, u"Shortcuts"_s};

void TestTables::switchesStartOff()
{
    // No window exists in this process, so the switches are as the program starts.
    QCOMPARE(FileCategory.size(), std::size_t(9));
    for (const QString &name : categoryNames) {
        const auto found = FileCategory.find(name.toStdString());
        QVERIFY2(found != FileCategory.end(), qPrintable(name));
        QCOMPARE(found->second, false);
    }
}

void TestTables::categorySizes_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");

    QTest::newRow("Documents") << u"Documents"_s << 22;
    QTest::newRow("Images") << u"Images"_s << 10;
    QTest::newRow("Audios") << u"Audios"_s << 10;
    QTest::newRow("Videos") << u"Videos"_s << 305;
    QTest::newRow("Executables") << u"Executables"_s << 3;
    QTest::newRow("Shortcuts") << u"Shortcuts"_s << 1;
    QTest::newRow("Programming-Languages") << u"Programming-Languages"_s << 29;
    QTest::newRow("System-Files") << u"System-Files"_s << 4;
    QTest::newRow("Plain-Files has no extension") << u"Plain-Files"_s << 0;
}

void TestTables::categorySizes()
{
    QFETCH(QString, category);
    QFETCH(int, count);

    QCOMPARE(CATEGORIES.size(), std::size_t(384));
    const std::string name = category.toStdString();
    const auto inCategory =
        std::count_if(CATEGORIES.begin(), CATEGORIES.end(), [&](const auto &entry) { return entry.second == name; });
    QCOMPARE(inCategory, count);
}

void TestTables::mappings_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("category");

    const QList<std::pair<QString, QString>> table = {
        // Named twice in the built-in list; the first category stays.
        {u".ts"_s, u"Videos"_s},
        {u".mov"_s, u"Videos"_s},
        {u".wmv"_s, u"Videos"_s},
        {u".vid"_s, u"Videos"_s},
        {u".mjp"_s, u"Videos"_s},
        {u".ifv"_s, u"Videos"_s},
        // Signs and capitals kept as written.
        {u".dtcp-ip"_s, u"Videos"_s},
        {u".doink-gs"_s, u"Videos"_s},
        {u".dvr-ms"_s, u"Videos"_s},
        {u".m-jpeg"_s, u"Videos"_s},
        {u".3gp_128x96"_s, u"Videos"_s},
        {u".rec_part0"_s, u"Videos"_s},
        {u".rec_part1"_s, u"Videos"_s},
        {u".mp4;v=1"_s, u"Videos"_s},
        {u".ratDVD"_s, u"Videos"_s},
        {u".mkv3D"_s, u"Videos"_s},
        // Mappings a reader might not expect.
        {u".torrent"_s, u"Documents"_s},
        {u".live"_s, u"Images"_s},
        {u".anydesk"_s, u"Videos"_s},
        {u".scr"_s, u"Videos"_s},
        {u".dat"_s, u"Videos"_s},
        {u".ps"_s, u"Videos"_s},
        {u".sol"_s, u"Videos"_s},
        {u".dir"_s, u"Videos"_s},
        {u".json"_s, u"Programming-Languages"_s},
        {u".xml"_s, u"Programming-Languages"_s},
        {u".yaml"_s, u"Programming-Languages"_s},
        {u".zip"_s, u"System-Files"_s},
        {u".tar"_s, u"System-Files"_s},
        {u".apk"_s, u"System-Files"_s},
        {u".deb"_s, u"System-Files"_s},
        // One of every category, first and last of the longest.
        {u".pdf"_s, u"Documents"_s},
        {u".txt"_s, u"Documents"_s},
        {u".avif"_s, u"Images"_s},
        {u".m4a"_s, u"Audios"_s},
        {u".mp4"_s, u"Videos"_s},
        {u".k3g"_s, u"Videos"_s},
        {u".cmd"_s, u"Executables"_s},
        {u".lnk"_s, u"Shortcuts"_s},
        {u".scss"_s, u"Programming-Languages"_s},
        {u".c"_s, u"Programming-Languages"_s},
    };
    for (const auto &[extension, category] : table)
        QTest::newRow(qPrintable(extension)) << extension << category;
}

void TestTables::mappings()
{
    QFETCH(QString, extension);
    QFETCH(QString, category);

    const auto found = CATEGORIES.find(extension.toStdString());
    QVERIFY(found != CATEGORIES.end());
    QCOMPARE(QString::fromStdString(found->second), category);
}

void TestTables::notKeys_data()
{
    QTest::addColumn<QString>("text");

    for (const QString &text : {u""_s, u"."_s, u".PDF"_s, u"pdf"_s, u".ratdvd"_s, u".mkv3d"_s, u".ini"_s, u".bashrc"_s,
                                u".ssh"_s, u".profile"_s, u".gz"_s, u".mp4;v=2"_s})
        QTest::newRow(text.isEmpty() ? "empty" : qPrintable(text)) << text;
}

void TestTables::notKeys()
{
    QFETCH(QString, text);
    QVERIFY(!CATEGORIES.contains(text.toStdString()));
}

void TestTables::keyShape()
{
    std::set<std::string> names;
    for (const QString &name : categoryNames)
        names.insert(name.toStdString());
    for (const auto &[extension, category] : CATEGORIES) {
        QVERIFY2(extension.size() >= 2 && extension.front() == '.', extension.c_str());
        QVERIFY2(extension.find('.', 1) == std::string::npos, extension.c_str());
        QVERIFY2(names.contains(category), category.c_str());
        QVERIFY2(category != PLAIN_FILES, extension.c_str());
    }
}

void TestTables::skipLists()
{
    const std::vector<std::string> critical = {
        ".bashrc", ".bash_profile", ".profile", ".bash_logout", ".bash_history", ".ssh", ".sudo_as_admin_successful"};
    QCOMPARE(CRITICAL_FILES, critical);
    QCOMPARE(EXCEPTIONS, std::vector<std::string>{".ini"});
    for (const std::string &extension : CRITICAL_FILES)
        QVERIFY(!CATEGORIES.contains(extension));
}

void TestTables::lookupIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("category");

    QTest::newRow("as written") << u".pdf"_s << u"Documents"_s;
    QTest::newRow("capitals") << u".PDF"_s << u"Documents"_s;
    QTest::newRow("mixed") << u".JPeG"_s << u"Images"_s;
    QTest::newRow("key with capitals, as written") << u".ratDVD"_s << u"Videos"_s;
    QTest::newRow("key with capitals, lower case") << u".ratdvd"_s << u"Videos"_s;
    QTest::newRow("key with capitals, upper case") << u".MKV3D"_s << u"Videos"_s;
    QTest::newRow("signs stay exact") << u".MP4;V=1"_s << u"Videos"_s;
    QTest::newRow("unknown") << u".GZ"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("period alone") << u"."_s << QString();
    QTest::newRow("non-ASCII letter") << u".pdé"_s << QString();
    // Only ASCII letters fold: the Kelvin sign is not a K.
    QTest::newRow("no Unicode folding") << u".\u212Ak"_s << QString();
}

void TestTables::lookupIgnoresLetterCase()
{
    QFETCH(QString, extension);
    QFETCH(QString, category);

    const std::string *found = categoryOf(extension.toStdString());
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), category);
}

QTEST_APPLESS_MAIN(TestTables)
#include "tst_tables.moc"
