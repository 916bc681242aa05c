// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "realfs.h"
#include "windowdriver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <signal.h>
#include <thread>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

// The FUSE driver that serves the mount at dir: the bindfs process whose last argument it is, by its number in this
// process's own process namespace, where the suite runs in one.
pid_t driverOf(const fs::path &dir)
{
    for (const fs::directory_entry &process : fs::directory_iterator("/proc")) {
        QList<QByteArray> arguments = QByteArray::fromStdString(readFile(process.path() / "cmdline")).split('\0');
        if (!arguments.isEmpty() && arguments.last().isEmpty())
            arguments.removeLast();
        if (arguments.size() < 2 || !arguments.first().endsWith("bindfs") ||
            arguments.last() != QByteArray::fromStdString(dir.string()))
            continue;
        for (const QByteArray &line : QByteArray::fromStdString(readFile(process.path() / "status")).split('\n')) {
            if (line.startsWith("NSpid:"))
                return pid_t(line.simplified().split(' ').last().toInt());
        }
    }
    return -1;
}

// Stops a FUSE driver, so that its mount answers nothing, as a network share whose server went away; lets it go on
// when done, or after a long while in case the window waits for the mount after all, and says whether it had to.
class StalledMount
{
public:
    explicit StalledMount(pid_t driver) : m_driver(driver)
    {
        m_stopped = driver > 0 && ::kill(driver, SIGSTOP) == 0;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_released.wait_for(lock, std::chrono::seconds(30), [this] { return m_done; }))
                m_hadToRelease = true;
            ::kill(m_driver, SIGCONT);
        });
    }
    ~StalledMount() { release(); }
    StalledMount(const StalledMount &) = delete;
    StalledMount &operator=(const StalledMount &) = delete;

    bool isStopped() const { return m_stopped; }
    // True when the watchdog had to let the driver go on, because the window waited for the mount.
    bool release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_released.notify_one();
        if (m_watchdog.joinable())
            m_watchdog.join();
        return m_hadToRelease;
    }

private:
    pid_t m_driver;
    bool m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    bool m_hadToRelease = false;
    std::thread m_watchdog;
};

// Keys as the keyboard sends them, through the window system: to the list while it is open, else to the focus.
void type(QWindow *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

void press(QWindow *window, Qt::Key key)
{
    QTest::keyClick(window, key);
}

} // namespace

// The list of folders below the path field: what it offers for what is typed, chosen by keyboard or mouse, read by
// a screen reader, and a folder that does not answer never holding up typing.
class TestFolderCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void offered_data();
    void offered();
    void nothingOffered_data();
    void nothingOffered();
    void chosenByKeyboard();
    void escapeClosesTheList();
    void clickGoesThroughTheList_data();
    void clickGoesThroughTheList();
    void readByScreenReader();
    void stalledFolderNeverHoldsUpTyping();

private:
    QAbstractItemView *list() const;
    QStringList offeredNames() const;
    QWindow *keyboard() const { return m_driver->window().windowHandle(); }

    std::unique_ptr<TemporaryFolder> m_home;
    QByteArray m_ownHome;
    std::unique_ptr<WindowDriver> m_driver;
};

void TestFolderCompletion::initTestCase()
{
    m_home = std::make_unique<TemporaryFolder>();
    const fs::path &home = m_home->path();
    for (const char *folder : {"Documents", "Downloads", "Downloads/Sub", "Downloads/Sub2", "Music", ".hidden",
                               ".hidden2", "My Files", "caf\xe9"})
        fs::create_directories(home / folder);
    writeFile(home / "Downfile.txt", "a file, no folder");
    fs::create_directory_symlink(home / "Documents", home / "DocsLink");
    fs::create_symlink(home / "nowhere", home / "DoGone");
    m_ownHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
}

void TestFolderCompletion::cleanupTestCase()
{
    qputenv("HOME", m_ownHome);
    m_home.reset();
}

void TestFolderCompletion::init()
{
    m_driver = std::make_unique<WindowDriver>();
    m_driver->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_driver->window()));
    QCOMPARE(QApplication::focusWidget(), m_driver->widget("directoryLineEdit"));
}

void TestFolderCompletion::cleanup()
{
    m_driver.reset();
}

QAbstractItemView *TestFolderCompletion::list() const
{
    auto *completer = m_driver->widget("directoryLineEdit")->findChild<QCompleter *>();
    return completer ? completer->popup() : nullptr;
}

QStringList TestFolderCompletion::offeredNames() const
{
    QStringList names;
    const QAbstractItemModel *model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

void TestFolderCompletion::offered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("~/D") << u"~/D"_s << QStringList{u"DocsLink"_s, u"Documents"_s, u"Downloads"_s};
    QTest::newRow("~/Dow: no file, no broken link") << u"~/Dow"_s << QStringList{u"Downloads"_s};
    QTest::newRow("into a folder") << u"~/Downloads/"_s << QStringList{u"Sub"_s, u"Sub2"_s};
    QTest::newRow("hidden ones once a name begins with .") << u"~/."_s << QStringList{u".hidden"_s, u".hidden2"_s};
    QTest::newRow("in double quotes") << u"\"~/M"_s << QStringList{u"Music"_s, u"My Files"_s};
    QTest::newRow("the whole of several") << u"~/.hidden"_s << QStringList{u".hidden"_s, u".hidden2"_s};
}

void TestFolderCompletion::offered()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);

    type(keyboard(), typed);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), offered);
}

void TestFolderCompletion::nothingOffered_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("other letter case") << u"\bd"_s;
    QTest::newRow("a file's name") << u"ownf"_s;
    QTest::newRow("a broken link's name") << u"oG"_s;
    QTest::newRow("a name no folder begins with") << u"x"_s;
    QTest::newRow("a folder's whole name, and no other") << u"ownloads"_s;
}

// Once the folder typed is read, the list closes for a name that no folder goes on from, or that only the folder
// of that very name does.
void TestFolderCompletion::nothingOffered()
{
    QFETCH(QString, then);
    type(keyboard(), u"~/D"_s);
    QTRY_VERIFY(list()->isVisible());
    for (const QChar key : then) {
        if (key == u'\b')
            press(keyboard(), Qt::Key_Backspace);
        else
            type(keyboard(), key);
    }
    QVERIFY(!list()->isVisible());
}

// Down chooses the first entry, Enter takes it into the field and starts nothing; Enter again, with no list open,
// starts as Start does.
void TestFolderCompletion::chosenByKeyboard()
{
    auto *field = m_driver->widget<QLineEdit>("directoryLineEdit");
    type(keyboard(), u"~/Do"_s);
    QTRY_VERIFY(list()->isVisible());
    press(keyboard(), Qt::Key_Down);
    press(keyboard(), Qt::Key_Down);
    {
        ModalAnswerer none({});
        press(keyboard(), Qt::Key_Return);
        QCOMPARE(field->text(), u"~/Documents"_s);
        QVERIFY(!list()->isVisible());
        QTest::qWait(50);
        QCOMPARE(none.boxes().size(), 0);
    }
    QCOMPARE(QApplication::focusWidget(), field);
    ModalAnswerer confirmation({QMessageBox::No});
    press(keyboard(), Qt::Key_Return);
    QTRY_COMPARE(confirmation.boxes().size(), 1);
    QCOMPARE(confirmation.boxes().constFirst().title, u"Confirmation"_s);
}

void TestFolderCompletion::escapeClosesTheList()
{
    auto *field = m_driver->widget<QLineEdit>("directoryLineEdit");
    type(keyboard(), u"~/Do"_s);
    QTRY_VERIFY(list()->isVisible());
    press(keyboard(), Qt::Key_Escape);
    QVERIFY(!list()->isVisible());
    QCOMPARE(field->text(), u"~/Do"_s);
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestFolderCompletion::clickGoesThroughTheList_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("Start") << u"sortButton"_s;
    QTest::newRow("a box") << u"All"_s;
}

// A click outside the open list closes it and does what it was aimed at, as it does with no list open.
void TestFolderCompletion::clickGoesThroughTheList()
{
    QFETCH(QString, clicked);
    type(keyboard(), u"~/Do"_s);
    QTRY_VERIFY(list()->isVisible());
    auto *target = m_driver->window().findChild<QAbstractButton *>(clicked);
    QVERIFY(target);
    const bool wasChecked = target->isChecked();
    ModalAnswerer answerer({QMessageBox::No});
    const QPoint at = target->objectName() == u"All"_s ? QPoint(6, target->height() / 2) : target->rect().center();
    // Through the window system, which hands the press to the open list and the release to where the pointer is.
    const QPoint inWindow = target->mapTo(&m_driver->window(), at);
    QTest::mousePress(keyboard(), Qt::LeftButton, {}, inWindow);
    QVERIFY(!list()->isVisible());
    QTest::mouseRelease(keyboard(), Qt::LeftButton, {}, inWindow);
    if (target->isCheckable()) {
        QTRY_COMPARE(target->isChecked(), !wasChecked);
    } else {
        QTRY_COMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes().constFirst().title, u"Confirmation"_s);
    }
}

void TestFolderCompletion::readByScreenReader()
{
    type(keyboard(), u"~/Do"_s);
    QTRY_VERIFY(list()->isVisible());
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(list());
    QVERIFY(reader);
    QCOMPARE(reader->role(), QAccessible::List);
    QCOMPARE(reader->text(QAccessible::Name), u"Folders"_s);
    QStringList entries;
    for (int child = 0; child < reader->childCount(); ++child)
        entries.append(reader->child(child)->text(QAccessible::Name));
    QCOMPARE(entries, (QStringList{u"DocsLink"_s, u"Documents"_s, u"Downloads"_s}));
}

// A folder on a mount that does not answer: typing into it goes on at once, it is not completed, and the other
// folders still are.
void TestFolderCompletion::stalledFolderNeverHoldsUpTyping()
{
    TestFolder share(FuseMount::Kind::Bindfs);
    QVERIFY2(share.isReady(), share.error().c_str());
    fs::create_directory(share.path() / "inside");
    auto *field = m_driver->widget<QLineEdit>("directoryLineEdit");
    const QString mounted = QString::fromStdString(share.path().string());

    StalledMount stalled(driverOf(share.path()));
    QVERIFY(stalled.isStopped());
    // The way to the share set at once, so that only the keys typed into it could wait for it.
    field->setText(mounted);
    type(keyboard(), u"/inside/x"_s);
    QCOMPARE(field->text(), mounted + u"/inside/x"_s);
    field->clear();
    type(keyboard(), u"~/Dow"_s);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), QStringList{u"Downloads"_s});
    QVERIFY2(!stalled.release(), "typing waited for the mount that does not answer");
}

QTEST_MAIN(TestFolderCompletion)
#include "tst_foldercompletion.moc"
