// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "themeicon.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where a theme's index puts icons: a folder for each of its groups, and the themes it inherits from.
struct ThemeIndex
{
    QByteArrayList folders;
    QStringList parents;
};

// Reads only the groups' names and the inheritance; Qt reads the rest, where the theme may hold the icon at all.
ThemeIndex readIndex(const QString &path)
{
    ThemeIndex index;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return index;
    const QByteArray text = file.readAll();
    bool inThemeGroup = false;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QByteArrayView group = line.sliced(1, line.size() - 2);
            inThemeGroup = group == "Icon Theme";
            if (!inThemeGroup)
                index.folders.append(group.toByteArray());
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inThemeGroup || equals < 0 || line.first(equals).trimmed() != "Inherits")
            continue;
        for (const QString &parent : QString::fromUtf8(line.sliced(equals + 1)).split(u',')) {
            if (!parent.trimmed().isEmpty())
                index.parents.append(parent.trimmed());
        }
    }
    return index;
}

// The names Qt tries for the icon: the name itself, then the name cut at each dash from the right ("a-b-c", "a-b",
// "a"); each as a file of the suffixes given.
QByteArrayList fileNames(const QString &name, std::initializer_list<const char *> suffixes)
{
    QByteArrayList files;
    for (QString tried = name; !tried.isEmpty(); tried.truncate(std::max<qsizetype>(tried.lastIndexOf(u'-'), 0))) {
        for (const char *suffix : suffixes)
            files.append(QFile::encodeName(tried) + suffix);
    }
    return files;
}

// Some seven hundred of these run for hicolor alone, whose Debian package makes all of its folders: access() costs a
// quarter of what QFileInfo does. It cannot see into Qt's resources, the one search path that is no folder.
bool holdsAny(const QByteArray &folder, const QByteArrayList &files)
{
    return std::any_of(files.cbegin(), files.cend(), [&folder](const QByteArray &file) {
        const QByteArray path = folder + '/' + file;
        return folder.startsWith(':') ? QFileInfo::exists(QFile::decodeName(path))
                                      : access(path.constData(), F_OK) == 0;
    });
}

// Whether QIcon::fromTheme() could find one of the files: in a folder named by the index of the desktop's theme, of
// the fallback theme, of hicolor or of a theme they inherit from, inside that theme's folder on any of the themes'
// search paths; or in one of the fallback folders.
bool themesMayHold(const QString &name)
{
    const QByteArrayList themeFiles = fileNames(name, {".png", ".svg"});
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QStringList themes;
    const auto addTheme = [&themes](const QString &theme) {
        if (!theme.isEmpty() && !themes.contains(theme))
            themes.append(theme);
    };
    for (const QString &theme : {QIcon::themeName(), QIcon::fallbackThemeName(), u"hicolor"_s})
        addTheme(theme);
    // The list grows while it is walked, by the themes each inherits from.
    for (qsizetype i = 0; i < themes.size(); ++i) {
        QStringList themeFolders;
        ThemeIndex index;
        bool indexRead = false;
        for (const QString &searchPath : searchPaths) {
            const QString themeFolder = searchPath + u'/' + themes.at(i);
            if (QFileInfo(themeFolder).isDir())
                themeFolders.append(themeFolder);
            // As Qt does, the first index found is the theme's, for all of its folders.
            if (!indexRead && QFileInfo::exists(themeFolder + u"/index.theme"_s)) {
                index = readIndex(themeFolder + u"/index.theme"_s);
                indexRead = true;
            }
        }
        for (const QString &parent : std::as_const(index.parents))
            addTheme(parent);
        for (const QString &themeFolder : std::as_const(themeFolders)) {
            // An index names many folders of sizes that no installation has: only those under one present count.
            QByteArrayList present;
            for (const QString &entry : QDir(themeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                present.append(QFile::encodeName(entry));
            const QByteArray base = QFile::encodeName(themeFolder) + '/';
            for (const QByteArray &folder : std::as_const(index.folders)) {
                const qsizetype slash = folder.indexOf('/');
                if (present.contains(slash < 0 ? folder : folder.first(slash)) && holdsAny(base + folder, themeFiles))
                    return true;
            }
        }
    }
    const QByteArrayList fallbackFiles = fileNames(name, {".png", ".xpm", ".svg"});
    const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
    return std::any_of(fallbackPaths.cbegin(), fallbackPaths.cend(), [&fallbackFiles](const QString &folder) {
        return holdsAny(QFile::encodeName(folder), fallbackFiles);
    });
}

} // namespace

QIcon themeIcon(const QString &name)
{
    if (!themesMayHold(name))
        return QIcon();
    // With a null fallback: a theme entry of no size at all counts as none, as it does for QIcon::fromTheme().
    return QIcon::fromTheme(name, QIcon());
}
