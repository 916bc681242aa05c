// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "currentfolder.h"
#include "files.h"
#include "windowdriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

enum class Entry { Typed, Pasted, Dropped };

// What a file manager, a terminal or another program puts on a drag: each format with its bytes.
using Formats = QList<std::pair<QString, QByteArray>>;

std::unique_ptr<QMimeData> mimeOf(const Formats &formats)
{
    auto mime = std::make_unique<QMimeData>();
    for (const auto &[format, bytes] : formats)
        mime->setData(format, bytes);
    return mime;
}

// A drop onto the field as the window system delivers one: entering, moving over it, letting go. Whether the field
// took the drop, and with which action.
std::pair<bool, Qt::DropAction> drop(QLineEdit &field, const Formats &formats,
                                     Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    const std::unique_ptr<QMimeData> mime = mimeOf(formats);
    const QPointF at(field.width() / 2.0, field.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    if (!enter.isAccepted())
        return {false, Qt::IgnoreAction};
    QDragMoveEvent move(at.toPoint(), offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &move);
    QDropEvent dropped(at, offered, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &dropped);
    return {dropped.isAccepted(), dropped.dropAction()};
}

QStringList titles(const QList<ModalAnswerer::Box> &boxes)
{
    QStringList found;
    for (const ModalAnswerer::Box &box : boxes)
        found.append(box.title);
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Formats)

// The path field, given a folder the ways people do it: typed with ~, pasted with its line break, dropped from a file
// manager or a terminal. A home folder of the test's own holds the folder to sort.
class TestPathField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void sortsTheFolderMeant_data();
    void sortsTheFolderMeant();
    void staysInvalid_data();
    void staysInvalid();
    void currentDirectoryAsMeant_data();
    void currentDirectoryAsMeant();
    void dropFillsTheField_data();
    void dropFillsTheField();
    void holdsOneLine_data();
    void holdsOneLine();
    void dropTakesTheFocus();

private:
    // The field's text with %1 standing for the home folder.
    QString withHome(const QString &text) const { return text.arg(m_home); }
    void enter(WindowDriver &driver, Entry how, const QString &text, const Formats &formats) const;
    void writeReport(const std::string &folder) const;

    std::unique_ptr<TemporaryFolder> m_temp;
    QString m_home;
    QByteArray m_ownHome;
};

void TestPathField::initTestCase()
{
    m_temp = std::make_unique<TemporaryFolder>();
    m_home = QString::fromStdString(m_temp->path().string());
    m_ownHome = qgetenv("HOME");
    qputenv("HOME", m_home.toUtf8());
}

void TestPathField::cleanupTestCase()
{
    qputenv("HOME", m_ownHome);
    m_temp.reset();
}

void TestPathField::init()
{
    for (const fs::directory_entry &entry : fs::directory_iterator(m_temp->path()))
        fs::remove_all(entry.path());
}

void TestPathField::writeReport(const std::string &folder) const
{
    fs::create_directories(m_temp->path() / folder);
    writeFile(m_temp->path() / folder / "report.pdf", "the report");
}

void TestPathField::enter(WindowDriver &driver, Entry how, const QString &text, const Formats &formats) const
{
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    switch (how) {
    case Entry::Typed:
        driver.typePath(text);
        break;
    case Entry::Pasted:
        field->clear();
        QApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::Dropped:
        driver.typePath(text);
        QVERIFY(drop(*field, formats).first);
        break;
    }
}

void TestPathField::sortsTheFolderMeant_data()
{
    QTest::addColumn<Entry>("how");
    // Typed or pasted; for a drop, what the field held before.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Formats>("dropped");
    // The folder sorted, and how its lines show it.
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QString>("shown");

    const Formats none;
    const QByteArray myFiles = "My Files";
    const QString shown = u"%1/My Files"_s;
    QTest::newRow("typed ~/") << Entry::Typed << u"~/My Files"_s << none << myFiles << shown;
    QTest::newRow("typed ~/ in double quotes") << Entry::Typed << u"\"~/My Files\""_s << none << myFiles << shown;
    QTest::newRow("typed in a terminal's quotes") << Entry::Typed << u"'%1/My Files'"_s << none << myFiles << shown;
    QTest::newRow("typed URI") << Entry::Typed << u"file://%1/My%20Files"_s << none << myFiles << shown;
    QTest::newRow("typed URI of localhost")
        << Entry::Typed << u"file://localhost%1/My%20Files"_s << none << myFiles << shown;
    QTest::newRow("pasted with LF") << Entry::Pasted << u"%1/My Files\n"_s << none << myFiles << shown;
    QTest::newRow("pasted with CR LF") << Entry::Pasted << u"%1/My Files\r\n"_s << none << myFiles << shown;
    QTest::newRow("pasted, two lines") << Entry::Pasted << u"%1/My Files\n%1/Other\n"_s << none << myFiles << shown;
    QTest::newRow("pasted URI with CR LF")
        << Entry::Pasted << u"file://%1/My%20Files\r\n"_s << none << myFiles << shown;
    QTest::newRow("pasted ~/ in quotes with LF") << Entry::Pasted << u"'~/My Files'\n"_s << none << myFiles << shown;

    const QByteArray uri = "file://%1/My%20Files\r\n";
    QTest::newRow("dropped, text/uri-list only")
        << Entry::Dropped << QString() << Formats{{u"text/uri-list"_s, uri}} << myFiles << shown;
    QTest::newRow("dropped, text/uri-list and text/plain with CR LF")
        << Entry::Dropped << QString() << Formats{{u"text/uri-list"_s, uri}, {u"text/plain"_s, uri}} << myFiles
        << shown;
    QTest::newRow("dropped onto a path") << Entry::Dropped << u"%1/Other"_s
                                         << Formats{{u"text/uri-list"_s, uri}, {u"text/plain"_s, uri}} << myFiles
                                         << shown;
    QTest::newRow("dropped, two folders")
        << Entry::Dropped << QString() << Formats{{u"text/uri-list"_s, uri + "file://%1/Other\r\n"}} << myFiles
        << shown;
    QTest::newRow("dropped from a terminal")
        << Entry::Dropped << u"%1/Other"_s << Formats{{u"text/plain"_s, "'%1/My Files'"}} << myFiles << shown;
    QTest::newRow("dropped, a name that is no UTF-8")
        << Entry::Dropped << QString() << Formats{{u"text/uri-list"_s, "file://%1/caf%E9\r\n"}} << QByteArray("caf\xe9")
        << u"%1/caf\\xe9"_s;
}

void TestPathField::sortsTheFolderMeant()
{
    QFETCH(Entry, how);
    QFETCH(QString, text);
    QFETCH(Formats, dropped);
    QFETCH(QByteArray, folder);
    QFETCH(QString, shown);
    const QList<QByteArray> folders = {"My Files", "caf\xe9", "Other"};
    for (const QByteArray &each : folders)
        writeReport(each.toStdString());
    for (auto &[format, bytes] : dropped)
        bytes.replace("%1", m_home.toUtf8());

    WindowDriver driver;
    driver.setBox("All", false);
    enter(driver, how, withHome(text), dropped);
    if (QTest::currentTestFailed())
        return;
    const QList<ModalAnswerer::Box> boxes = driver.start({QMessageBox::Yes});

    QCOMPARE(titles(boxes), QStringList{u"Confirmation"_s});
    QCOMPARE(driver.paneLines().value(1),
             u"Moved: "_s + withHome(shown) + u"/report.pdf -> "_s + withHome(shown) + u"/Documents/Pdf/report.pdf"_s);
    // The folder meant, and nothing beside it.
    for (const QByteArray &each : folders) {
        const fs::path dir = m_temp->path() / each.toStdString();
        QCOMPARE(fs::is_regular_file(dir / "Documents/Pdf/report.pdf"), each == folder);
        QCOMPARE(fs::is_regular_file(dir / "report.pdf"), each != folder);
    }
}

void TestPathField::staysInvalid_data()
{
    QTest::addColumn<Entry>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Formats>("dropped");

    const Formats none;
    QTest::newRow("typed URI of another host") << Entry::Typed << u"file://server%1/My%20Files"_s << none;
    QTest::newRow("typed URI with an escaped slash") << Entry::Typed << u"file://%1/My%2FFiles"_s << none;
    QTest::newRow("typed URI with an escaped NUL") << Entry::Typed << u"file://%1/My%00Files"_s << none;
    QTest::newRow("typed ~/ after a blank") << Entry::Typed << u" ~/My Files"_s << none;
    QTest::newRow("typed ~ of no known user") << Entry::Typed << u"~nosuchuser-quillmar/My Files"_s << none;
    QTest::newRow("pasted after an empty line") << Entry::Pasted << u"\n%1/My Files"_s << none;
    QTest::newRow("dropped from another host")
        << Entry::Dropped << QString() << Formats{{u"text/uri-list"_s, "sftp://server%1/My%20Files\r\n"}};
}

void TestPathField::staysInvalid()
{
    QFETCH(Entry, how);
    QFETCH(QString, text);
    QFETCH(Formats, dropped);
    writeReport("My Files");
    for (auto &[format, bytes] : dropped)
        bytes.replace("%1", m_home.toUtf8());

    WindowDriver driver;
    driver.setBox("All", false);
    enter(driver, how, withHome(text), dropped);
    const QList<ModalAnswerer::Box> boxes = driver.start({QMessageBox::Yes, QMessageBox::Ok});

    QCOMPARE(titles(boxes), (QStringList{u"Confirmation"_s, u"Error"_s}));
    QCOMPARE(boxes[1].text, u"Invalid directory path. Please try again."_s);
    QVERIFY(fs::is_regular_file(m_temp->path() / "My Files/report.pdf"));
}

void TestPathField::currentDirectoryAsMeant_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("boxes");

    const QStringList asked = {u"Confirmation"_s, u"Current Directory"_s};
    QTest::newRow("typed as it is") << u"%1/My Files"_s << asked;
    QTest::newRow("typed with ~") << u"~/My Files"_s << asked;
    QTest::newRow("typed as a URI") << u"file://%1/My%20Files"_s << asked;
}

// The second question asks whenever the folder the text means is the current one, however the text writes it.
void TestPathField::currentDirectoryAsMeant()
{
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);
    writeReport("My Files");
    const CurrentFolder current(withHome(u"%1/My Files"_s));
    QVERIFY(current.isSet());

    WindowDriver driver;
    driver.setBox("All", false);
    driver.typePath(withHome(text));
    QCOMPARE(titles(driver.start({QMessageBox::Yes, QMessageBox::Yes})), boxes);
    QVERIFY(fs::is_regular_file(m_temp->path() / "My Files/Documents/Pdf/report.pdf"));
}

void TestPathField::dropFillsTheField_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Formats>("dropped");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");

    const int all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Formats folder = {{u"text/uri-list"_s, "file:///home/u/My%20Files\r\n"}};
    QTest::newRow("a folder") << QString() << folder << all << true << u"/home/u/My Files"_s;
    QTest::newRow("a folder onto a path") << u"/home/u/Downloads"_s << folder << all << true << u"/home/u/My Files"_s;
    QTest::newRow("a file") << QString() << Formats{{u"text/uri-list"_s, "file:///home/u/report.pdf\r\n"}} << all
                            << true << u"/home/u/report.pdf"_s;
    QTest::newRow("a comment before the folder")
        << QString() << Formats{{u"text/uri-list"_s, "# from a file manager\r\nfile:///home/u/x\r\n"}} << all << true
        << u"/home/u/x"_s;
    QTest::newRow("a name that is no UTF-8") << QString() << Formats{{u"text/uri-list"_s, "file:///home/u/caf%E9\r\n"}}
                                             << all << true << u"file:///home/u/caf%E9"_s;
    QTest::newRow("a folder of another host")
        << QString() << Formats{{u"text/uri-list"_s, "sftp://server/home/u/x\r\n"}} << all << true
        << u"sftp://server/home/u/x"_s;
    QTest::newRow("text") << u"/home/u/Downloads"_s << Formats{{u"text/plain"_s, "'/home/u/My Files'"}} << all << true
                          << u"'/home/u/My Files'"_s;
    // Only the name is taken: a move is accepted as a copy, and a drag that offers only a move is refused.
    QTest::newRow("copy or move offered")
        << QString() << folder << int(Qt::CopyAction | Qt::MoveAction) << true << u"/home/u/My Files"_s;
    QTest::newRow("only a move offered") << u"/home/u/Downloads"_s << folder << int(Qt::MoveAction) << false
                                         << u"/home/u/Downloads"_s;
    QTest::newRow("nothing readable") << u"/home/u/Downloads"_s << Formats{{u"image/png"_s, "\x89PNG"}} << all << false
                                      << u"/home/u/Downloads"_s;
}

void TestPathField::dropFillsTheField()
{
    QFETCH(QString, before);
    QFETCH(Formats, dropped);
    QFETCH(int, offered);
    QFETCH(bool, accepted);
    QFETCH(QString, after);

    WindowDriver driver;
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    driver.typePath(before);
    const auto [taken, action] = drop(*field, dropped, Qt::DropActions(offered));
    QCOMPARE(taken, accepted);
    if (taken)
        QVERIFY(action == Qt::CopyAction || action == Qt::LinkAction);
    QCOMPARE(field->text(), after);
    // A drop is one step to undo.
    if (taken) {
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), before);
    }
}

enum class Insertion { PasteKeys, PasteMenu, DropText };

void TestPathField::holdsOneLine_data()
{
    QTest::addColumn<Insertion>("how");
    QTest::addColumn<QString>("before");
    // Where the caret is before the insertion, and how many characters from there are selected.
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");

    const QString twoLines = u"/home/u/My Files\n/etc"_s;
    QTest::newRow("two lines pasted") << Insertion::PasteKeys << QString() << 0 << 0 << twoLines
                                      << u"/home/u/My Files"_s;
    QTest::newRow("CR LF pasted") << Insertion::PasteKeys << QString() << 0 << 0 << u"/home/u/x\r\n/etc\r\n"_s
                                  << u"/home/u/x"_s;
    QTest::newRow("pasted into the middle") << Insertion::PasteKeys << u"/home/u/Downloads"_s << 8 << 0
                                            << u"My Files/\n/etc"_s << u"/home/u/My Files/Downloads"_s;
    QTest::newRow("pasted over a selection")
        << Insertion::PasteKeys << u"/home/u/Downloads"_s << 8 << 9 << u"Music\nVideos"_s << u"/home/u/Music"_s;
    QTest::newRow("pasted from the menu")
        << Insertion::PasteMenu << QString() << 0 << 0 << twoLines << u"/home/u/My Files"_s;
    QTest::newRow("one line pasted as it is")
        << Insertion::PasteKeys << u"/home/"_s << 6 << 0 << u"u/My Files"_s << u"/home/u/My Files"_s;
    QTest::newRow("text of two lines dropped")
        << Insertion::DropText << u"/home/u/Downloads"_s << 0 << 0 << twoLines << u"/home/u/My Files"_s;
}

// What the field shows is what the run sorts: a paste or a drop of several lines leaves the first.
void TestPathField::holdsOneLine()
{
    QFETCH(Insertion, how);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(QString, inserted);
    QFETCH(QString, after);

    WindowDriver driver;
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    driver.typePath(before);
    field->setSelection(caret, selected);
    switch (how) {
    case Insertion::PasteKeys:
        QApplication::clipboard()->setText(inserted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Insertion::PasteMenu: {
        QApplication::clipboard()->setText(inserted);
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, field->rect().center(),
                                    field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &menuAsked);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(),
                                        [](const QAction *action) { return action->text().startsWith(u"&Paste"_s); });
        QVERIFY(paste != actions.end());
        (*paste)->trigger();
        menu->close();
        break;
    }
    case Insertion::DropText:
        QVERIFY(drop(*field, {{u"text/plain"_s, inserted.toUtf8()}}).first);
        break;
    }
    QCOMPARE(field->text(), after);
    QCOMPARE(field->displayText(), after);
    // One step to undo.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), before);
}

// A folder dropped from elsewhere leaves the keyboard in the field, so that Enter then starts the run.
void TestPathField::dropTakesTheFocus()
{
    writeReport("My Files");
    WindowDriver driver;
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    driver.widget("outputTextEdit")->setFocus();
    QVERIFY(drop(*field, {{u"text/uri-list"_s, withHome(u"file://%1/My%20Files\r\n"_s).toUtf8()}}).first);
    QCOMPARE(driver.window().focusWidget(), field);

    ModalAnswerer answerer({QMessageBox::No});
    QTest::keyClick(driver.window().focusWidget(), Qt::Key_Return);
    QCOMPARE(titles(answerer.boxes()), QStringList{u"Confirmation"_s});
}

QTEST_MAIN(TestPathField)
#include "tst_pathfield.moc"
