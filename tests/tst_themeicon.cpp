// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "themeicon.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Paths inside the test's folder, and what each file holds.
using Files = QMap<QString, QByteArray>;

// The icon that the desktop's themes hold, found where Qt finds it and missed where Qt misses it, in icon themes laid
// out in a temporary folder: the desktop's theme "Desk", the fallback theme "Backup" and hicolor, which Qt looks in
// after a theme it found, on the search paths icons/ and more/, with pixmaps/ as the fallback folder.
class TestThemeIcon : public QObject
{
    Q_OBJECT

private slots:
    void found_data();
    void found();
};

namespace {

// An index of a theme whose icons lie in the folders, each of one fixed size, applications' icons in those named apps.
QByteArray index(const QStringList &folders, const QString &inherits = QString())
{
    QByteArray text = "[Icon Theme]\nName=Test\nComment=Icons of the test\n";
    if (!inherits.isEmpty())
        text += "Inherits=" + inherits.toUtf8() + '\n';
    text += "Directories=" + folders.join(u',').toUtf8() + "\n";
    for (const QString &folder : folders)
        text += "\n[" + folder.toUtf8() +
                "]\nSize=48\nContext=" + (folder.endsWith(u"/apps"_s) ? "Applications" : "Actions") + "\nType=Fixed\n";
    return text;
}

// An icon of 48 pixels in the image format.
QByteArray picture(const char *format)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

void TestThemeIcon::found_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("expected");

    const QByteArray icon = picture("PNG");
    const QByteArray apps = index({u"48x48/apps"_s});
    // The desktop's theme without the icon, hicolor's index, and what else the row holds.
    const auto besideHicolor = [&](const Files &files) {
        Files all{{u"icons/Desk/index.theme"_s, apps}, {u"icons/hicolor/index.theme"_s, apps}};
        all.insert(files);
        return all;
    };

    QTest::newRow("no theme at all") << u"quillmar"_s << Files{} << false;
    QTest::newRow("themes holding other icons")
        << u"quillmar"_s
        << besideHicolor(
               {{u"icons/Desk/48x48/apps/other.png"_s, icon}, {u"icons/hicolor/48x48/apps/quillmar-other.png"_s, icon}})
        << false;
    QTest::newRow("in a folder its index does not name")
        << u"quillmar"_s << besideHicolor({{u"icons/hicolor/64x64/apps/quillmar.png"_s, icon}}) << false;
    QTest::newRow("in a theme that no search path holds")
        << u"quillmar"_s
        << Files{{u"elsewhere/Desk/index.theme"_s, apps}, {u"elsewhere/Desk/48x48/apps/quillmar.png"_s, icon}} << false;

    QTest::newRow("in the desktop's theme")
        << u"quillmar"_s << besideHicolor({{u"icons/Desk/48x48/apps/quillmar.png"_s, icon}}) << true;
    QTest::newRow("in hicolor, as the package installs it")
        << u"quillmar"_s << besideHicolor({{u"icons/hicolor/48x48/apps/quillmar.png"_s, icon}}) << true;
    QTest::newRow("in the fallback theme")
        << u"quillmar"_s
        << Files{{u"icons/Backup/index.theme"_s, apps}, {u"icons/Backup/48x48/apps/quillmar.png"_s, icon}} << true;
    QTest::newRow("in a theme that the desktop's inherits from")
        << u"quillmar"_s
        << Files{{u"icons/Desk/index.theme"_s, index({u"48x48/apps"_s}, u"Plain, Parent"_s)},
                 {u"icons/Parent/index.theme"_s, index({u"32x32/apps"_s})},
                 {u"icons/Parent/32x32/apps/quillmar.png"_s, icon}}
        << true;
    QTest::newRow("three folders down") << u"quillmar"_s
                                        << besideHicolor({{u"icons/hicolor/index.theme"_s,
                                                           index({u"48x48/apps"_s, u"16x16/stock/chart"_s})},
                                                          {u"icons/hicolor/16x16/stock/chart/quillmar.png"_s, icon}})
                                        << true;
    QTest::newRow("on the second search path, indexed on the first")
        << u"quillmar"_s << besideHicolor({{u"more/hicolor/48x48/apps/quillmar.png"_s, icon}}) << true;
    QTest::newRow("in the fallback folder") << u"quillmar"_s << Files{{u"pixmaps/quillmar.png"_s, icon}} << true;
    QTest::newRow("in the fallback folder as XPM")
        << u"quillmar"_s << Files{{u"pixmaps/quillmar.xpm"_s, picture("XPM")}} << true;
    // Qt 6.8 looks for the shorter names outside the folders of applications' icons and file types' only.
    QTest::newRow("under the name cut at a dash")
        << u"quillmar-start"_s
        << besideHicolor({{u"icons/hicolor/index.theme"_s, index({u"48x48/apps"_s, u"48x48/actions"_s})},
                          {u"icons/hicolor/48x48/actions/quillmar.png"_s, icon}})
        << true;
}

void TestThemeIcon::found()
{
    QFETCH(QString, name);
    QFETCH(Files, files);
    QFETCH(bool, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.path());
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QVERIFY(folder.mkpath(QFileInfo(file.key()).path()));
        QFile written(folder.filePath(file.key()));
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(file.value()), file.value().size());
    }
    // Setting the search paths makes Qt forget the themes it read for the row before.
    QIcon::setThemeSearchPaths({folder.filePath(u"icons"_s), folder.filePath(u"more"_s)});
    QIcon::setFallbackSearchPaths({folder.filePath(u"pixmaps"_s)});
    QIcon::setThemeName(u"Desk"_s);
    QIcon::setFallbackThemeName(u"Backup"_s);

    QCOMPARE(!themeIcon(name).isNull(), expected);
    // Qt's own answer, which the look into the folders only spares where it is bound to be no.
    QCOMPARE(!QIcon::fromTheme(name, QIcon()).isNull(), expected);
}

QTEST_MAIN(TestThemeIcon)
#include "tst_themeicon.moc"
