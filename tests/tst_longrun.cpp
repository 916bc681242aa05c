// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contrast.h"
#include "fixture.h"
#include "lighttext.h"
#include "tables.h"
#include "windowdriver.h"

#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

namespace {

// A folder long enough to sort that a user can act while it runs: files of an unknown extension, which the start
// state moves into Uncategorized, and among them documents, which it leaves where they are.
struct LongFolder
{
    explicit LongFolder(int unknown, int documents = 0)
    {
        char name[32];
        for (int i = 0; i < unknown; ++i) {
            std::snprintf(name, sizeof name, "file%05d.qlw", i);
            fixture.write(name, "data");
        }
        for (int i = 0; i < documents; ++i) {
            std::snprintf(name, sizeof name, "letter%03d.pdf", i);
            fixture.write(name, "letter");
        }
        for (const auto &entry : std::filesystem::directory_iterator(fixture.dir()))
            listing.push_back(entry.path().filename().string());
        count = unknown + documents;
    }

    // The pane of an undisturbed run, in the order of the listing, without its closing line.
    QStringList undisturbedPane() const
    {
        QStringList lines{u"Result Summary: "_s};
        for (const std::string &name : listing) {
            if (name.ends_with(".qlw"))
                lines.append(u"Moved: "_s + fixture.pathOf(name) + u" -> "_s + fixture.pathOf("Uncategorized/" + name));
        }
        return lines;
    }

    Fixture fixture;
    std::vector<std::string> listing;
    int count = 0;
};

bool isClosingLine(const QString &line)
{
    return processFinishedCount(line) >= 0;
}

// The pane holds the start of a run and not yet its end.
bool runGoesOn(const QPlainTextEdit &pane)
{
    const QTextDocument &document = *pane.document();
    return document.firstBlock().text() == u"Result Summary: "_s && document.blockCount() > 1 &&
           !isClosingLine(document.lastBlock().text());
}

// Calls act once, from the window's own loop, as soon as a run is under way and, when given, ready says so too.
class WhileRunning : public QObject
{
public:
    WhileRunning(const QPlainTextEdit &pane, std::function<void()> act, std::function<bool()> ready = {})
        : m_pane(pane), m_act(std::move(act)), m_ready(std::move(ready))
    {
        m_poll.setInterval(1);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!runGoesOn(m_pane) || (m_ready && !m_ready()))
                return;
            m_poll.stop();
            acted = true;
            m_act();
        });
        m_poll.start();
    }

    bool acted = false;

private:
    const QPlainTextEdit &m_pane;
    std::function<void()> m_act;
    std::function<bool()> m_ready;
    QTimer m_poll;
};

} // namespace

// What the window does while a long run moves the files: it shows how far the run is and the lines as they come,
// and nothing the user or a program does acts before the run has ended.
class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void progressInTheStatusBar();
    void shortRunShowsNoProgress();
    void inputDuringTheRun_data();
    void inputDuringTheRun();
    void paneStaysWhereScrolled();
    void closeStopsTheRun();
};

void TestLongRun::initTestCase()
{
    // The counts as an English desktop groups them, and the text as light as the program makes it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    useLightText();
}

void TestLongRun::progressInTheStatusBar()
{
    const LongFolder folder(60000, 100);
    WindowDriver driver;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    QStatusBar *bar = driver.window().statusBar();
    driver.typePath(folder.fixture.path());

    // Each message while the run goes on, with the pane's lines so far, and how the first one reads on the dark
    // window: the pixels that its text changed, against what they were before.
    QStringList messages;
    QList<int> paneLines;
    const auto drawBar = [bar] {
        return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage bare = drawBar();
    double textContrast = 1;
    connect(bar, &QStatusBar::messageChanged, this, [&](const QString &message) {
        if (message.isEmpty() || !runGoesOn(*pane))
            return;
        if (messages.isEmpty()) {
            const QImage drawn = drawBar();
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x)
                    textContrast = std::max(textContrast, contrast(drawn.pixel(x, y), bare.pixel(x, y)));
            }
        }
        messages.append(message);
        paneLines.append(pane->document()->blockCount());
    });
    driver.start({QMessageBox::Yes});

    QCOMPARE(processFinishedCount(driver.paneLines().last()), folder.count);
    QVERIFY(bar->currentMessage().isEmpty());
    QVERIFY2(messages.size() >= 2, qPrintable(messages.join(u" | ")));
    static const QRegularExpression pattern(uR"(^Sorting: ([\d,]+) of 60,100 files$)"_s);
    qlonglong before = 0;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(messages[i]);
        QVERIFY2(match.hasMatch(), qPrintable(messages[i]));
        const qlonglong done = QLocale().toLongLong(match.captured(1));
        QVERIFY2(done >= before && done <= 60100, qPrintable(messages[i]));
        before = done;
        // The lines came into the pane as the files moved, not all at the end.
        QVERIFY2(paneLines[i] > 1 && paneLines[i] < folder.count, qPrintable(messages[i]));
    }
    // The count grew as the walk went on. Where the window's thread is the slower one, as under a sanitizer, the walk
    // may have ended while the pane still fills.
    QCOMPARE_GT(before, 0);
    // As legible as the window's other texts, by WCAG's measure for body text.
    QCOMPARE_GE(textContrast, 4.5);
}

void TestLongRun::shortRunShowsNoProgress()
{
    const LongFolder folder(100);
    WindowDriver driver;
    QSignalSpy messages(driver.window().statusBar(), &QStatusBar::messageChanged);
    driver.sortAll(folder.fixture.path());
    QCOMPARE(processFinishedCount(driver.paneLines().last()), folder.count);
    QCOMPARE(messages.count(), 0);
}

enum class Disturbance {
    ClickOnBox,
    KeysInField,
    EnterWherever,
    DropOnField,
    ClickOnStart,
    ProgramSetsBox,
    ProgramClicksStart
};

void TestLongRun::inputDuringTheRun_data()
{
    QTest::addColumn<Disturbance>("disturbance");

    QTest::newRow("a click on a box") << Disturbance::ClickOnBox;
    QTest::newRow("keys in the path field") << Disturbance::KeysInField;
    QTest::newRow("Enter three times where the focus is") << Disturbance::EnterWherever;
    QTest::newRow("a folder dropped on the path field") << Disturbance::DropOnField;
    QTest::newRow("a click on Start") << Disturbance::ClickOnStart;
    QTest::newRow("a program sets a box") << Disturbance::ProgramSetsBox;
    QTest::newRow("a program clicks Start") << Disturbance::ProgramClicksStart;
}

// The window shows that it takes no input, and what the user or a program does meanwhile is dropped: it acts
// neither during the run nor after it.
void TestLongRun::inputDuringTheRun()
{
    QFETCH(Disturbance, disturbance);

    const LongFolder folder(20000, 50);
    WindowDriver driver;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    auto *documents = driver.widget<QCheckBox>("Documents");
    auto *start = driver.widget<QPushButton>("sortButton");
    const QList<QWidget *> controls = {
        field, start, documents, driver.widget("All"), driver.widget("githubLink"), driver.widget("update_link")};
    driver.typePath(folder.fixture.path());

    bool busy = false;
    WhileRunning during(*pane, [&] {
        busy = std::none_of(controls.begin(), controls.end(), [](const QWidget *c) { return c->isEnabled(); }) &&
               pane->isEnabled() && driver.window().cursor().shape() == Qt::BusyCursor;
        switch (disturbance) {
        case Disturbance::ClickOnBox:
            driver.clickBox("Documents");
            break;
        case Disturbance::KeysInField:
            QTest::keyClicks(field, u"xyz"_s);
            break;
        case Disturbance::EnterWherever:
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(driver.window().focusWidget(), Qt::Key_Return);
            break;
        case Disturbance::DropOnField: {
            QMimeData folderPath;
            folderPath.setText(u"/somewhere/else"_s);
            const QPoint at = field->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &folderPath, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &enter);
            QDropEvent drop(at, Qt::CopyAction, &folderPath, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &drop);
            busy = busy && !enter.isAccepted() && !drop.isAccepted();
            break;
        }
        case Disturbance::ClickOnStart:
            driver.clickButton("sortButton");
            break;
        case Disturbance::ProgramSetsBox:
            documents->setChecked(false);
            break;
        case Disturbance::ProgramClicksStart:
            start->click();
            break;
        }
        busy = busy && runGoesOn(*pane) && field->text() == folder.fixture.path();
    });

    ModalAnswerer answerer({QMessageBox::Yes});
    driver.clickButton("sortButton");

    QVERIFY2(during.acted, "the window handled nothing while the run went on");
    QVERIFY2(busy, "the window took the input during the run");
    QStringList lines = driver.paneLines();
    QCOMPARE(processFinishedCount(lines.takeLast()), folder.count);
    QCOMPARE(lines, folder.undisturbedPane());

    // Nothing acts afterwards either: the controls are as they were, the focus on Start as its click left it, and no
    // second run began.
    QCoreApplication::processEvents();
    QVERIFY(std::all_of(controls.begin(), controls.end(), [](const QWidget *c) { return c->isEnabled(); }));
    QCOMPARE(driver.window().cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(driver.window().focusWidget(), start);
    QCOMPARE(field->text(), folder.fixture.path());
    QVERIFY(documents->isChecked());
    QCOMPARE(FileCategory["Documents"], true);
    QCOMPARE(answerer.boxes().size(), 1);
    QVERIFY(driver.window().isVisible());
}

// The pane follows the end of the log as it fills, until the user scrolls away: then it stays where the user is.
void TestLongRun::paneStaysWhereScrolled()
{
    const LongFolder folder(20000);
    WindowDriver driver;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    QScrollBar *bar = pane->verticalScrollBar();
    driver.typePath(folder.fixture.path());

    // The first line in view once the user has scrolled; the scroll bar counts lines as drawn, which change as the
    // lines above are laid out.
    const auto firstLineInView = [pane] {
        return pane->cursorForPosition(QPoint(0, 0)).blockNumber();
    };
    int scrolledTo = -1;
    // Once the pane holds more than a page and shows its end, the wheel turns up.
    const auto showsItsEnd = [bar] {
        return bar->maximum() > 0 && bar->value() == bar->maximum();
    };
    WhileRunning during(
        *pane,
        [&] {
            const QPointF at = pane->viewport()->rect().center();
            QWheelEvent wheel(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(pane->viewport(), &wheel);
            scrolledTo = firstLineInView();
        },
        showsItsEnd);
    driver.start({QMessageBox::Yes});

    QVERIFY(during.acted);
    QCOMPARE_LT(bar->value(), bar->maximum());
    QCOMPARE(firstLineInView(), scrolledTo);
    QCOMPARE(processFinishedCount(driver.paneLines().last()), folder.count);
}

// A close request stops the run at a safe point: the move in hand finishes, no other starts, the closing line says
// how many files the run had considered, and then the window closes.
void TestLongRun::closeStopsTheRun()
{
    const LongFolder folder(20000);
    WindowDriver driver;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    driver.typePath(folder.fixture.path());

    bool stayedOpen = false;
    WhileRunning during(*pane, [&] { stayedOpen = !driver.window().close() && driver.window().isVisible(); });
    driver.start({QMessageBox::Yes});
    QVERIFY(during.acted);
    QVERIFY2(stayedOpen, "the window closed at once, in the middle of the run");
    QTRY_VERIFY(!driver.window().isVisible());

    // The stopped line is the last: the window closed only once it was written.
    QStringList lines = driver.paneLines();
    const QString lastLineWhenClosed = lines.takeLast();
    static const QRegularExpression stoppedLine(uR"(^Process Stopped in \d+\.\d\d seconds with (\d+) file\(s\)\.$)"_s);
    const QRegularExpressionMatch stopped = stoppedLine.match(lastLineWhenClosed);
    QVERIFY2(stopped.hasMatch(), qPrintable(lastLineWhenClosed));
    // Nothing lost: each file is at its old name or in Uncategorized, and each one that moved has its line.
    QCOMPARE(lines.takeFirst(), u"Result Summary: "_s);
    int inPlace = 0;
    for (const std::string &name : folder.listing)
        inPlace += folder.fixture.isFile(name) ? 1 : 0;
    int moved = 0;
    for (const std::string &name : folder.listing) {
        if (folder.fixture.isFile("Uncategorized/" + name)) {
            ++moved;
            QCOMPARE(folder.fixture.read("Uncategorized/" + name), "data"s);
        }
    }
    QCOMPARE(inPlace + moved, folder.count);
    QCOMPARE_LT(moved, folder.count);
    QCOMPARE(lines.size(), moved);
    // Every file it went through was one to move: the count is the files moved.
    QCOMPARE(stopped.captured(1).toInt(), moved);
}

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
