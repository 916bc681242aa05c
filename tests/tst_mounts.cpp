// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "realfs.h"
#include "windowdriver.h"

#include <QTest>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(FuseMount::Kind)

// A sort on the folders people tidy besides their home: USB sticks (FAT, exFAT, NTFS) and, as bindfs stands in for
// sshfs, network shares, all through FUSE, where a rename that refuses to replace is not offered and FAT and exFAT
// refuse hard links as well.
class TestMounts : public QObject
{
    Q_OBJECT

private slots:
    void sortOnMount_data();
    void sortOnMount();
    void folderInOtherCase_data();
    void folderInOtherCase();
    void manyFilesOnFat();
};

namespace {

using Tree = std::map<std::string, std::string>; // path below the folder -> content

Tree treeOf(const fs::path &dir)
{
    Tree tree;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            tree.emplace(entry.path().lexically_relative(dir).string(), readFile(entry.path()));
    }
    return tree;
}

// What one tree has that the other lacks or holds with other content.
QString differences(const Tree &expected, const Tree &found)
{
    QStringList lines;
    for (const auto &[path, content] : expected) {
        const auto match = found.find(path);
        if (match == found.end() || match->second != content)
            lines.append(QString::fromStdString("expected " + path + " = \"" + content + '"'));
    }
    for (const auto &[path, content] : found) {
        const auto match = expected.find(path);
        if (match == expected.end() || match->second != content)
            lines.append(QString::fromStdString("found " + path + " = \"" + content + '"'));
    }
    return lines.join(u'\n');
}

} // namespace

void TestMounts::sortOnMount_data()
{
    QTest::addColumn<FuseMount::Kind>("kind");
    QTest::addColumn<bool>("caseInsensitive");

    QTest::newRow("vfat (fusefat)") << FuseMount::Kind::Vfat << true;
    QTest::newRow("exfat (exfat-fuse)") << FuseMount::Kind::Exfat << true;
    QTest::newRow("ntfs (ntfs-3g)") << FuseMount::Kind::Ntfs << false;
    QTest::newRow("bindfs") << FuseMount::Kind::Bindfs << false;
}

void TestMounts::sortOnMount()
{
    QFETCH(FuseMount::Kind, kind);
    QFETCH(bool, caseInsensitive);

    const TemporaryFolder temp;
    const FuseMount mount(kind, temp.path());
    if (!mount.isMounted())
        QFAIL(("the file system cannot be mounted here: " + mount.error()).c_str());
    const fs::path dir = mount.dir() / "Downloads";

    Tree before;
    Tree expected;
    const auto stays = [&](const std::string &name, const std::string &content) {
        before[name] = content;
        expected[name] = content;
    };
    const auto moves = [&](const std::string &name, const std::string &to) {
        before[name] = "content of " + name;
        expected[to] = before[name];
    };
    // Namesakes from an earlier run, which must stay as they are.
    stays("Documents/Pdf/report.pdf", "earlier report");
    stays("Documents/Pdf/alpha.pdf", "earlier alpha");
    stays("Images/Jpg/photo.jpg", "earlier photo");
    moves("report.pdf", "Documents/Pdf/report1.pdf");
    moves("photo.jpg", "Images/Jpg/photo1.jpg");
    // Only the letter case differs from a namesake: on FAT and exFAT that name is taken.
    moves("ALPHA.PDF", caseInsensitive ? "Documents/Pdf/ALPHA1.PDF" : "Documents/Pdf/ALPHA.PDF");
    moves("Makefile", "Plain-Files/Makefile");
    moves("archive.tar.gz", "Uncategorized/archive.tar.gz");
    for (const auto &[extension, folder] : {std::pair{".txt", "Documents/Txt"},
                                            {".mp3", "Audios/Mp3"},
                                            {".mp4", "Videos/Mp4"},
                                            {".png", "Images/Png"},
                                            {".docx", "Documents/Docx"},
                                            {".zip", "System-Files/Zip"},
                                            {".py", "Programming-Languages/Py"},
                                            {".exe", "Executables/Exe"},
                                            {".lnk", "Shortcuts/Lnk"}}) {
        for (int number = 1; number <= 3; ++number) {
            const std::string name = "file" + std::to_string(number) + extension;
            moves(name, std::string(folder) + '/' + name);
        }
    }
    // A download in progress and the empty file the browser keeps beside it.
    stays("big.iso.part", "half a download");
    stays("big.iso", "");
    stays("desktop.ini", "[.ShellClassInfo]");
    for (const auto &[name, content] : before) {
        fs::create_directories((dir / name).parent_path());
        writeFile(dir / name, content);
    }
    WindowDriver driver;
    driver.sortAll(QString::fromStdString(dir.string()));
    const QStringList lines = driver.paneLines();
    const Tree after = treeOf(dir);

    QVERIFY2(after == expected, qPrintable(differences(expected, after) + u"\npane:\n"_s + lines.join(u'\n')));
    QCOMPARE(lines.filter(u"Error"_s), QStringList());
    QCOMPARE(lines.filter(u"Moved: "_s).size(), 32);
    QCOMPARE(processFinishedCount(lines.last()), 35);
}

void TestMounts::folderInOtherCase_data()
{
    QTest::addColumn<FuseMount::Kind>("kind");

    QTest::newRow("vfat (fusefat)") << FuseMount::Kind::Vfat;
    QTest::newRow("exfat (exfat-fuse)") << FuseMount::Kind::Exfat;
}

// A stick whose folders another system wrote in lower case: the files go into them, and the lines name them so.
void TestMounts::folderInOtherCase()
{
    QFETCH(FuseMount::Kind, kind);

    const TemporaryFolder temp;
    const FuseMount mount(kind, temp.path());
    if (!mount.isMounted())
        QFAIL(("the file system cannot be mounted here: " + mount.error()).c_str());
    const fs::path dir = mount.dir() / "Downloads";
    fs::create_directories(dir / "audios/mp3");
    writeFile(dir / "song.mp3", "song");

    WindowDriver driver;
    driver.sortAll(QString::fromStdString(dir.string()));
    const QStringList lines = driver.paneLines();

    QCOMPARE(lines.filter(u"Moved: "_s),
             QStringList{QString::fromStdString("Moved: " + (dir / "song.mp3").string() + " -> " +
                                                (dir / "audios/mp3/song.mp3").string())});
    QCOMPARE(treeOf(dir), (Tree{{"audios/mp3/song.mp3", "song"}}));
}

// A FAT stick written by another system, with a folder whose names' entries fill many clusters: Debian 12's fusefat
// damages such a volume when a file is renamed onto a taken name, and Debian 13's refuses the rename. Each name has
// thirteen characters or fewer, so that its two entries never straddle two clusters: where they do, Debian 12's
// fusefat damages the volume by itself whenever it changes them, plain mv and rm included. The number comes first, so
// that the short names that mtools gives them differ at once and writing the stick takes no time.
void TestMounts::manyFilesOnFat()
{
    const TemporaryFolder temp;
    const fs::path staging = temp.path() / "staging" / "Downloads";
    fs::create_directories(staging);
    Tree expected;
    for (int number = 0; number < 2000; ++number) {
        static const std::array<std::pair<const char *, const char *>, 8> kinds = {{{".exe", "Executables/Exe/"},
                                                                                    {".pdf", "Documents/Pdf/"},
                                                                                    {".jpg", "Images/Jpg/"},
                                                                                    {".mp3", "Audios/Mp3/"},
                                                                                    {".zip", "System-Files/Zip/"},
                                                                                    {".txt", "Documents/Txt/"},
                                                                                    {"", "Plain-Files/"},
                                                                                    {".qqq", "Uncategorized/"}}};
        const auto &[extension, folder] = kinds[std::size_t(number) % kinds.size()];
        char name[32];
        std::snprintf(name, sizeof name, "%04d-File%s", number, extension);
        writeFile(staging / name, "content of " + std::string(name));
        expected[folder + std::string(name)] = "content of " + std::string(name);
    }
    FuseMount mount(FuseMount::Kind::Vfat, temp.path(), {}, staging);
    if (!mount.isMounted())
        QFAIL(("the file system cannot be mounted here: " + mount.error()).c_str());
    const fs::path dir = mount.dir() / "Downloads";

    WindowDriver driver;
    driver.sortAll(QString::fromStdString(dir.string()));
    const QStringList lines = driver.paneLines();
    const Tree after = treeOf(dir);
    const std::string damage = mount.unmountAndCheck();

    QVERIFY2(after == expected, qPrintable(differences(expected, after)));
    QCOMPARE(lines.filter(u"Error"_s), QStringList());
    // Each reported move happened: its file is at its new name, whole.
    QCOMPARE(lines.size(), 2002);
    for (qsizetype line = 1; line <= 2000; ++line) {
        const qsizetype arrow = lines[line].indexOf(u" -> "_s);
        QVERIFY2(lines[line].startsWith(u"Moved: "_s) && arrow > 0, qPrintable(lines[line]));
        const std::string to = lines[line].sliced(arrow + 4).toStdString();
        QVERIFY2(after.contains(fs::path(to).lexically_relative(dir).string()), qPrintable(lines[line]));
    }
    QCOMPARE(processFinishedCount(lines.last()), 2000);
    QVERIFY2(damage.empty(), damage.c_str());
}

QTEST_MAIN(TestMounts)
#include "tst_mounts.moc"
