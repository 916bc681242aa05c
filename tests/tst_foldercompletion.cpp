// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "realfs.h"
#include "windowdriver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QHash>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <signal.h>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

// The FUSE driver that serves the mount at dir: the bindfs process whose last argument it is, by its number in this
// process's own process namespace, where the suite runs in one.
pid_t driverOf(const fs::path &dir)
{
    // Read again should a process end while /proc is read; a whole reading without the driver finds none.
    for (;;) {
        std::error_code error;
        for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
            QList<QByteArray> arguments = QByteArray::fromStdString(readFile(process->path() / "cmdline")).split('\0');
            if (!arguments.isEmpty() && arguments.last().isEmpty())
                arguments.removeLast();
            if (arguments.size() < 2 || !arguments.first().endsWith("bindfs") ||
                arguments.last() != QByteArray::fromStdString(dir.string()))
                continue;
            for (const QByteArray &line : QByteArray::fromStdString(readFile(process->path() / "status")).split('\n')) {
                if (line.startsWith("NSpid:"))
                    return pid_t(line.simplified().split(' ').last().toInt());
            }
        }
        if (!error)
            return -1;
    }
}

// Stops a FUSE driver, so that its mount answers nothing, as a network share whose server went away; lets it go on
// when done, or after a long while in case the window waits for the mount after all, and says whether it had to.
class StalledMount
{
public:
    explicit StalledMount(pid_t driver) : m_driver(driver)
    {
        // The watchdog first, so that nothing can leave the driver stopped.
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_released.wait_for(lock, std::chrono::seconds(30), [this] { return m_done; }))
                m_hadToRelease = true;
            if (m_stopped)
                ::kill(m_driver, SIGCONT);
        });
        const std::lock_guard lock(m_mutex);
        m_stopped = driver > 0 && ::kill(driver, SIGSTOP) == 0;
    }
    ~StalledMount() { release(); }
    StalledMount(const StalledMount &) = delete;
    StalledMount &operator=(const StalledMount &) = delete;

    bool isStopped() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stopped;
    }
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
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopped = false;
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

// What the user does, and whether the list shows afterwards: text typed, a key such as <Tab>, or <Click NAME> on the
// entry of that name.
struct Step
{
    QString done;
    bool listShows;
};

// A folder of many sub-folders, more than the list shows at once.
constexpr int manyFolders = 12;

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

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
    void offeredWithoutTypesInTheListing();
    void nothingOffered_data();
    void nothingOffered();
    void completed_data();
    void completed();
    void heldEnter_data();
    void heldEnter();
    void readAgainOnceChanged();
    void wholeRowsShown_data();
    void wholeRowsShown();
    void clickGoesThroughTheList_data();
    void clickGoesThroughTheList();
    void readByScreenReader();
    void stalledFolderNeverHoldsUpTyping();

private:
    QAbstractItemView *list() const;
    QStringList offeredNames() const;
    QWindow *keyboard() const { return m_driver->window().windowHandle(); }
    void doStep(const QString &done);

    std::unique_ptr<TemporaryFolder> m_home;
    QByteArray m_ownHome;
    std::unique_ptr<WindowDriver> m_driver;
};

void TestFolderCompletion::initTestCase()
{
    m_home = std::make_unique<TemporaryFolder>();
    const fs::path &home = m_home->path();
    for (const char *folder : {"Documents", "Downloads", "Downloads/Sub", "Downloads/Sub2", "Music", ".hidden",
                               ".hidden2", "My Files", "maps", "Big", "Big2", "caf\xc3\xa9", "caf\xe9"})
        fs::create_directories(home / folder);
    for (int folder = 1; folder <= manyFolders; ++folder)
        fs::create_directories(home / "Pile" / ("Folder" + std::to_string(100 + folder)));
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
    QTest::newRow("the letter case typed first") << u"~/m"_s << QStringList{u"maps"_s};
    QTest::newRow("any letter case when none in the one typed")
        << u"~/d"_s << QStringList{u"DocsLink"_s, u"Documents"_s, u"Downloads"_s};
    QTest::newRow("any letter case, a name's beginning") << u"~/mu"_s << QStringList{u"Music"_s};
    // Beside it lies caf\xe9, the same name in Latin-1, which no one could type back into the field.
    QTest::newRow("names that are no UTF-8 left out") << u"~/caf"_s << QStringList{u"caf\u00e9"_s};
}

void TestFolderCompletion::offered()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);

    type(keyboard(), typed);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), offered);
}

// A listing that tells no entry's type (DT_UNKNOWN), as ext2 volumes without file types give: each entry's type comes
// from its status.
void TestFolderCompletion::offeredWithoutTypesInTheListing()
{
    TestFolder volume(KernelMount::Kind::Ext4WithoutTypes);
    QVERIFY2(volume.isReady(), volume.error().c_str());
    const fs::path &base = volume.path();
    fs::create_directory(base / "Alpha");
    fs::create_directory(base / "Another");
    writeFile(base / "Afile", "a file, no folder");
    fs::create_directory_symlink("Alpha", base / "Alink");
    fs::create_symlink("nowhere", base / "Agone");

    type(keyboard(), QString::fromStdString(base.string()) + u"/A"_s);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), (QStringList{u"Alink"_s, u"Alpha"_s, u"Another"_s}));
}

void TestFolderCompletion::nothingOffered_data()
{
    QTest::addColumn<QString>("then");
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

void TestFolderCompletion::doStep(const QString &done)
{
    static const QHash<QString, Qt::Key> keys = {{u"<Return>"_s, Qt::Key_Return}, {u"<Enter>"_s, Qt::Key_Enter},
                                                 {u"<Tab>"_s, Qt::Key_Tab},       {u"<Escape>"_s, Qt::Key_Escape},
                                                 {u"<Down>"_s, Qt::Key_Down},     {u"<Up>"_s, Qt::Key_Up}};
    if (keys.contains(done)) {
        press(keyboard(), keys.value(done));
    } else if (done.startsWith(u"<Click "_s)) {
        const QString name = done.sliced(7).chopped(1);
        const int row = int(offeredNames().indexOf(name));
        QVERIFY2(row >= 0, qPrintable(u"no entry "_s + name));
        const QModelIndex entry = list()->model()->index(row, 0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(entry).center());
    } else {
        type(keyboard(), done);
    }
}

void TestFolderCompletion::completed_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("text");
    // The entries the list offers in the end; none when it is closed.
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("runAsked");
    QTest::addColumn<QString>("focused");

    const QString field = u"directoryLineEdit"_s;
    const QStringList subs = {u"Sub"_s, u"Sub2"_s};
    const Step down{u"<Down>"_s, true};
    QTest::newRow("Enter after a folder's whole name that begins a sibling's")
        << QList<Step>{{u"~/Big"_s, true}, {u"<Return>"_s, false}} << u"~/Big"_s << QStringList() << true << field;
    QTest::newRow("Enter after Escape closed the list")
        << QList<Step>{{u"~/Big"_s, true}, {u"<Escape>"_s, false}, {u"<Return>"_s, false}} << u"~/Big"_s
        << QStringList() << true << field;
    QTest::newRow("keypad Enter after a name's beginning")
        << QList<Step>{{u"~/Do"_s, true}, {u"<Enter>"_s, false}} << u"~/Do"_s << QStringList() << true << field;
    QTest::newRow("Enter takes the entry chosen, then offers the folders in it")
        << QList<Step>{{u"~/Do"_s, true}, down, down, down, {u"<Return>"_s, true}} << u"~/Downloads/"_s << subs << false
        << field;
    QTest::newRow("Enter taking the entry chosen starts nothing, the next one does")
        << QList<Step>{{u"~/Do"_s, true}, down, down, {u"<Return>"_s, false}, {u"<Return>"_s, false}}
        << u"~/Documents/"_s << QStringList() << true << field;
    QTest::newRow("Enter among the folders of the one taken")
        << QList<Step>{{u"~/Dow"_s, true}, {u"<Tab>"_s, true}, {u"<Return>"_s, false}} << u"~/Downloads/"_s
        << QStringList() << true << field;
    QTest::newRow("a click takes the entry, then offers the folders in it")
        << QList<Step>{{u"~/Dow"_s, true}, {u"<Click Downloads>"_s, true}} << u"~/Downloads/"_s << subs << false
        << field;
    QTest::newRow("Tab takes the only entry, then offers the folders in it")
        << QList<Step>{{u"~/Dow"_s, true}, {u"<Tab>"_s, true}} << u"~/Downloads/"_s << subs << false << field;
    QTest::newRow("Tab puts in what the entries begin with, and keeps the list")
        << QList<Step>{{u"~/Downloads/S"_s, true}, {u"<Tab>"_s, true}} << u"~/Downloads/Sub"_s << subs << false
        << field;
    QTest::newRow("Tab with nothing more to put in keeps the list")
        << QList<Step>{{u"~/Downloads/Sub"_s, true}, {u"<Tab>"_s, true}} << u"~/Downloads/Sub"_s << subs << false
        << field;
    QTest::newRow("Tab takes the entry chosen") << QList<Step>{{u"~/Do"_s, true}, down, down, down, {u"<Tab>"_s, true}}
                                                << u"~/Downloads/"_s << subs << false << field;
    QTest::newRow("Tab in another letter case takes the only entry")
        << QList<Step>{{u"~/mu"_s, true}, {u"<Tab>"_s, false}} << u"~/Music/"_s << QStringList() << false << field;
    QTest::newRow("Tab puts in the entries' letter case")
        << QList<Step>{{u"~/d"_s, true}, {u"<Tab>"_s, true}} << u"~/Do"_s
        << QStringList{u"DocsLink"_s, u"Documents"_s, u"Downloads"_s} << false << field;
    QTest::newRow("Tab with the list closed goes on to Start")
        << QList<Step>{{u"~/Do"_s, true}, {u"<Escape>"_s, false}, {u"<Tab>"_s, false}} << u"~/Do"_s << QStringList()
        << false << u"sortButton"_s;
    QTest::newRow("Escape closes the list until the next key")
        << QList<Step>{{u"~/Do"_s, true}, {u"<Escape>"_s, false}, {u"w"_s, true}} << u"~/Dow"_s
        << QStringList{u"Downloads"_s} << false << field;
}

// Typed, chosen and taken as in the desktop's path fields; Enter starts the run, with its confirmation, whenever no
// entry is chosen.
void TestFolderCompletion::completed()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, text);
    QFETCH(QStringList, offered);
    QFETCH(bool, runAsked);
    QFETCH(QString, focused);

    ModalAnswerer answerer({QMessageBox::No});
    for (const Step &step : std::as_const(steps)) {
        doStep(step.done);
        QTRY_VERIFY2(list()->isVisible() == step.listShows, qPrintable(u"after "_s + step.done));
    }
    QCOMPARE(m_driver->widget<QLineEdit>("directoryLineEdit")->text(), text);
    QCOMPARE(list()->isVisible() ? offeredNames() : QStringList(), offered);
    // The confirmation opens while Enter comes up, and is answered before the key returns.
    QCOMPARE(answerer.boxes().size(), runAsked ? 1 : 0);
    if (runAsked)
        QCOMPARE(answerer.boxes().constFirst().title, u"Confirmation"_s);
    // Where the focus is, or comes back to once the window is active again after the box.
    QCOMPARE(m_driver->window().focusWidget()->objectName(), focused);
}

void TestFolderCompletion::heldEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runAsked");
    QTest::newRow("none chosen: asks once, as the key comes up") << u"~/Big"_s << 0 << u"~/Big"_s << true;
    QTest::newRow("one chosen: taken once, the list of its folders kept")
        << u"~/Dow"_s << 1 << u"~/Downloads/"_s << false;
}

// Enter held down with the list open, its repeats coming as the keyboard sends them: it does what one press does,
// and its repeats neither answer the confirmation nor close the list offered next.
void TestFolderCompletion::heldEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, text);
    QFETCH(bool, runAsked);

    type(keyboard(), typed);
    QTRY_VERIFY(list()->isVisible());
    for (int down = 0; down < downs; ++down)
        press(keyboard(), Qt::Key_Down);
    ModalAnswerer answerer({QMessageBox::No});
    const auto send = [this](bool pressed, bool autoRepeat) {
        QTest::simulateEvent(keyboard(), pressed, Qt::Key_Return, Qt::NoModifier, u"\r"_s, autoRepeat);
    };
    send(true, false);
    // The keyboard repeats a held key after half a second, when the folders of the one taken are offered.
    if (!runAsked)
        QTRY_VERIFY(list()->isVisible());
    for (int repeat = 0; repeat < 3; ++repeat) {
        send(false, true);
        send(true, true);
    }
    QCOMPARE(answerer.boxes().size(), 0);
    send(false, false);
    QCOMPARE(answerer.boxes().size(), runAsked ? 1 : 0);
    QCOMPARE(m_driver->widget<QLineEdit>("directoryLineEdit")->text(), text);
    if (!runAsked) {
        QVERIFY(list()->isVisible());
        QCOMPARE(offeredNames(), (QStringList{u"Sub"_s, u"Sub2"_s}));
    }
}

// A folder whose names changed since it was read is read again as it is typed into: here one made meanwhile in a
// folder unchanged for an hour before.
void TestFolderCompletion::readAgainOnceChanged()
{
    const TemporaryFolder folder;
    fs::create_directory(folder.path() / "Docs");
    fs::last_write_time(folder.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    type(keyboard(), QString::fromStdString(folder.path().string()) + u"/Do"_s);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), QStringList{u"Docs"_s});
    fs::create_directory(folder.path() / "Dots");
    type(keyboard(), u"t"_s);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(offeredNames(), QStringList{u"Dots"_s});
}

void TestFolderCompletion::wholeRowsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::newRow("all of a few") << u"~/Downloads/"_s << 2;
    QTest::newRow("seven of many, the others scrolled to") << u"~/Pile/"_s << 7;
}

// The list shows up to seven entries, each whole, and nothing of the next.
void TestFolderCompletion::wholeRowsShown()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    type(keyboard(), typed);
    QTRY_VERIFY(list()->isVisible());
    const QWidget *viewport = list()->viewport();
    const int rowHeight = list()->visualRect(list()->model()->index(0, 0)).height();
    QVERIFY(rowHeight > 0);
    QCOMPARE(viewport->height(), rows * rowHeight);
    for (int row = 0; row < rows; ++row)
        QVERIFY(viewport->rect().contains(list()->visualRect(list()->model()->index(row, 0))));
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

    // A part of the window while it shows, and gone from its parts once closed.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&m_driver->window());
    QCOMPARE(reader->parent(), window);
    QVERIFY(window->indexOfChild(reader) >= 0);
    QCOMPARE(window->child(window->indexOfChild(reader)), reader);
    press(keyboard(), Qt::Key_Escape);
    QCOMPARE(window->indexOfChild(reader), -1);
    for (int child = 0; child < window->childCount(); ++child)
        QVERIFY(window->child(child) != reader);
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
