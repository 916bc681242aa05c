// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderpath.h"

#include <QByteArray>
#include <QTest>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(std::optional<std::string>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::string)

// What the path field's text resolves to, typed, pasted or dropped, without a window: the folder meant, or nothing
// where the text can name no local folder.
class TestFolderPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void meant_data();
    void meant();
    void homeFromTheUserDatabase_data();
    void homeFromTheUserDatabase();

private:
    QByteArray m_home;
};

void TestFolderPath::initTestCase()
{
    m_home = qgetenv("HOME");
    qputenv("HOME", "/home/u");
}

void TestFolderPath::cleanupTestCase()
{
    qputenv("HOME", m_home);
}

void TestFolderPath::meant_data()
{
    using Meant = std::optional<std::string>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Meant>("expected");

    // As typed.
    QTest::newRow("a plain path") << u"/home/u/Downloads"_s << Meant("/home/u/Downloads");
    QTest::newRow("a relative path") << u"Downloads"_s << Meant("Downloads");
    QTest::newRow("blanks around stay") << u" /home/u/Downloads "_s << Meant(" /home/u/Downloads ");
    QTest::newRow("a trailing separator stays") << u"/home/u/Downloads/"_s << Meant("/home/u/Downloads/");
    QTest::newRow("an apostrophe inside") << u"/home/u/Bob's Files"_s << Meant("/home/u/Bob's Files");
    QTest::newRow("another scheme is a name") << u"smb://server/share"_s << Meant("smb://server/share");

    // The home folder.
    QTest::newRow("~/") << u"~/Downloads"_s << Meant("/home/u/Downloads");
    QTest::newRow("~ alone") << u"~"_s << Meant("/home/u");
    QTest::newRow("~ and a separator") << u"~/"_s << Meant("/home/u/");
    QTest::newRow("~root/") << u"~root/Downloads"_s << Meant("/root/Downloads");
    QTest::newRow("~root alone") << u"~root"_s << Meant("/root");
    QTest::newRow("~ of no known user") << u"~nosuchuser-quillmar/x"_s << Meant("~nosuchuser-quillmar/x");
    QTest::newRow("~ not in front") << u"/home/u/~/x"_s << Meant("/home/u/~/x");
    QTest::newRow("~ after a blank") << u" ~/Downloads"_s << Meant(" ~/Downloads");

    // Line breaks, as a paste or a drop brings them.
    QTest::newRow("LF after") << u"/home/u/Downloads\n"_s << Meant("/home/u/Downloads");
    QTest::newRow("CR LF after") << u"/home/u/Downloads\r\n"_s << Meant("/home/u/Downloads");
    QTest::newRow("CR after") << u"/home/u/Downloads\r"_s << Meant("/home/u/Downloads");
    QTest::newRow("two lines") << u"/home/u/a\n/home/u/b"_s << Meant("/home/u/a");
    QTest::newRow("an empty first line") << u"\n/home/u/a"_s << Meant("");
    QTest::newRow("a NUL") << u"/home/u\0/x"_s << Meant();

    // Quotes.
    QTest::newRow("double quotes") << u"\"/home/u/My Files\""_s << Meant("/home/u/My Files");
    QTest::newRow("double quotes anywhere") << u"/home/\"u\"/x"_s << Meant("/home/u/x");
    QTest::newRow("double quotes only") << u"\"\""_s << Meant("");
    QTest::newRow("single quotes") << u"'/home/u/My Files'"_s << Meant("/home/u/My Files");
    QTest::newRow("a terminal's quote inside") << u"'/home/u/Bob'\\''s Files'"_s << Meant("/home/u/Bob's Files");
    QTest::newRow("a quote inside, not a terminal's") << u"'Bob's'"_s << Meant("Bob's");
    QTest::newRow("single quotes, then a line break") << u"'/home/u/x'\r\n"_s << Meant("/home/u/x");
    QTest::newRow("one single quote") << u"'"_s << Meant("'");
    QTest::newRow("two single quotes") << u"''"_s << Meant("");
    QTest::newRow("a single quote before only") << u"'/home/u/x"_s << Meant("'/home/u/x");
    QTest::newRow("~ in single quotes") << u"'~/Downloads'"_s << Meant("/home/u/Downloads");
    QTest::newRow("~ in double quotes") << u"\"~/Downloads\""_s << Meant("/home/u/Downloads");

    // File URIs.
    QTest::newRow("URI") << u"file:///home/u/My%20Files"_s << Meant("/home/u/My Files");
    QTest::newRow("URI with a raw blank") << u"file:///home/u/My Files"_s << Meant("/home/u/My Files");
    QTest::newRow("URI with CR LF") << u"file:///home/u/My%20Files\r\n"_s << Meant("/home/u/My Files");
    QTest::newRow("URI of localhost") << u"file://localhost/home/u/x"_s << Meant("/home/u/x");
    QTest::newRow("URI in capitals") << u"FILE://LocalHost/home/u/x"_s << Meant("/home/u/x");
    QTest::newRow("URI without authority") << u"file:/home/u/x"_s << Meant("/home/u/x");
    QTest::newRow("URI of the root") << u"file:///"_s << Meant("/");
    QTest::newRow("URI, UTF-8 escapes") << u"file:///home/u/caf%C3%A9"_s << Meant("/home/u/caf\xc3\xa9");
    QTest::newRow("URI, UTF-8 escapes in lowercase") << u"file:///home/u/caf%c3%a9"_s << Meant("/home/u/caf\xc3\xa9");
    QTest::newRow("URI, the first and last of each kind of digit")
        << u"file:///x%09%90%af%fA%AF%Fa"_s << Meant("/x\x09\x90\xaf\xfa\xaf\xfa");
    QTest::newRow("URI, raw UTF-8") << u"file:///home/u/café"_s << Meant("/home/u/caf\xc3\xa9");
    QTest::newRow("URI, a byte that is no UTF-8") << u"file:///home/u/%FFx"_s << Meant("/home/u/\xffx");
    QTest::newRow("URI, an escaped percent") << u"file:///home/u/100%25"_s << Meant("/home/u/100%");
    QTest::newRow("URI, an escaped quote stays") << u"file:///home/u/%22q%22"_s << Meant("/home/u/\"q\"");
    QTest::newRow("URI, an escaped ~ stays") << u"file:///%7E/x"_s << Meant("/~/x");
    QTest::newRow("URI, escaped dots stay as typed") << u"file:///home/u/%2E%2E/x"_s << Meant("/home/u/../x");
    QTest::newRow("URI in double quotes") << u"\"file:///home/u/x\""_s << Meant("/home/u/x");
    QTest::newRow("URI of another host") << u"file://server/home/u/x"_s << Meant();
    QTest::newRow("URI of a host like localhost") << u"file://localhost.example/x"_s << Meant();
    QTest::newRow("URI with a user") << u"file://u@localhost/x"_s << Meant();
    QTest::newRow("URI of a host only") << u"file://localhost"_s << Meant();
    QTest::newRow("URI, relative") << u"file:home/u"_s << Meant();
    QTest::newRow("URI, an escaped NUL") << u"file:///home/u%00/x"_s << Meant();
    QTest::newRow("URI, an escaped slash") << u"file:///home/u/a%2Fb"_s << Meant();
    QTest::newRow("URI, an escaped slash in lowercase") << u"file:///home/u/a%2fb"_s << Meant();
    QTest::newRow("URI, an escape with a letter beyond f") << u"file:///home/u/a%2g"_s << Meant();
    QTest::newRow("URI, an escape with a letter beyond F") << u"file:///home/u/a%G2"_s << Meant();
    QTest::newRow("URI, an escape cut short") << u"file:///home/u/a%2"_s << Meant();
    QTest::newRow("URI, an escape that is no number") << u"file:///home/u/a%zz"_s << Meant();
    QTest::newRow("URI with a query") << u"file:///home/u/a?b"_s << Meant();
    QTest::newRow("URI with a fragment") << u"file:///home/u/C#"_s << Meant();
    QTest::newRow("URI after a blank is a name") << u" file:///home/u"_s << Meant(" file:///home/u");
}

void TestFolderPath::meant()
{
    QFETCH(QString, text);
    QFETCH(std::optional<std::string>, expected);
    const std::optional<std::string> actual = meantFolder(text);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(QByteArray::fromStdString(*actual), QByteArray::fromStdString(*expected));
}

namespace {

// HOME as a row sets it, for as long as it lives; the home of the other rows afterwards.
class HomeSetTo
{
public:
    explicit HomeSetTo(const std::optional<QByteArray> &home)
    {
        if (home)
            qputenv("HOME", *home);
        else
            qunsetenv("HOME");
    }
    ~HomeSetTo() { qputenv("HOME", "/home/u"); }
    HomeSetTo(const HomeSetTo &) = delete;
    HomeSetTo &operator=(const HomeSetTo &) = delete;
};

} // namespace

// With HOME unset or empty, as a shell takes it, the user database tells the home folder; it is never the root.
void TestFolderPath::homeFromTheUserDatabase_data()
{
    QTest::addColumn<std::optional<QByteArray>>("home");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::string>("below");

    QTest::newRow("HOME empty, ~/") << std::optional<QByteArray>("") << u"~/Downloads"_s << std::string("/Downloads");
    QTest::newRow("HOME empty, ~ alone") << std::optional<QByteArray>("") << u"~"_s << std::string();
    QTest::newRow("HOME unset, ~/") << std::optional<QByteArray>() << u"~/Downloads"_s << std::string("/Downloads");
}

void TestFolderPath::homeFromTheUserDatabase()
{
    QFETCH(std::optional<QByteArray>, home);
    QFETCH(QString, text);
    QFETCH(std::string, below);

    const passwd *user = getpwuid(getuid());
    QVERIFY(user && user->pw_dir && *user->pw_dir);
    const std::string expected = user->pw_dir + below;
    const HomeSetTo set(home);
    const std::optional<std::string> actual = meantFolder(text);
    QVERIFY(actual);
    QCOMPARE(QByteArray::fromStdString(*actual), QByteArray::fromStdString(expected));
}

QTEST_GUILESS_MAIN(TestFolderPath)
#include "tst_folderpath.moc"
