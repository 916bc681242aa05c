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

// Calls act once, from the window's own loop, as soon as a run is under way.
class WhileRunning : public QObject
{
public:
    WhileRunning(const QPlainTextEdit &pane, std::function<void()> act) : m_pane(pane), m_act(std::move(act))
    {
        m_poll.setInterval(1);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!runGoesOn(m_pane))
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
    DropOnField,
    WheelOnPane,
    ClickOnStart,
    CloseRequest,
    ProgramSetsBox,
    ProgramClicksStart
};

void TestLongRun::inputDuringTheRun_data()
{
    QTest::addColumn<Disturbance>("disturbance");

    QTest::newRow("a click on a box") << Disturbance::ClickOnBox;
    QTest::newRow("keys in the path field") << Disturbance::KeysInField;
    QTest::newRow("a folder dropped on the path field") << Disturbance::DropOnField;
    QTest::newRow("the wheel over the pane") << Disturbance::WheelOnPane;
    QTest::newRow("a click on Start") << Disturbance::ClickOnStart;
    QTest::newRow("a close request") << Disturbance::CloseRequest;
    QTest::newRow("a program sets a box") << Disturbance::ProgramSetsBox;
    QTest::newRow("a program clicks Start") << Disturbance::ProgramClicksStart;
}

void TestLongRun::inputDuringTheRun()
{
    QFETCH(Disturbance, disturbance);

    const LongFolder folder(20000, 50);
    WindowDriver driver;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    auto *field = driver.widget<QLineEdit>("directoryLineEdit");
    auto *documents = driver.widget<QCheckBox>("Documents");
    auto *start = driver.widget<QPushButton>("sortButton");
    driver.typePath(folder.fixture.path());

    // What the window showed right after the input, while the run went on.
    bool heldBack = false;
    WhileRunning during(*pane, [&] {
        switch (disturbance) {
        case Disturbance::ClickOnBox:
            driver.clickBox("Documents");
            heldBack = documents->isChecked();
            break;
        case Disturbance::KeysInField:
            QTest::keyClicks(field, u"xyz"_s);
            heldBack = field->text() == folder.fixture.path();
            break;
        case Disturbance::DropOnField: {
            QMimeData folderPath;
            folderPath.setText(u"/somewhere/else"_s);
            const QPoint at = field->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &folderPath, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &enter);
            QDropEvent drop(at, Qt::CopyAction, &folderPath, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &drop);
            heldBack = !enter.isAccepted() && !drop.isAccepted() && field->text() == folder.fixture.path();
            break;
        }
        case Disturbance::WheelOnPane: {
            const QPointF at = pane->viewport()->rect().center();
            QWheelEvent wheel(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(pane->viewport(), &wheel);
            heldBack = pane->verticalScrollBar()->value() == pane->verticalScrollBar()->maximum();
            break;
        }
        case Disturbance::ClickOnStart:
            driver.clickButton("sortButton");
            heldBack = true;
            break;
        case Disturbance::CloseRequest:
            heldBack = !driver.window().close() && driver.window().isVisible();
            break;
        case Disturbance::ProgramSetsBox:
            documents->setChecked(false);
            heldBack = true;
            break;
        case Disturbance::ProgramClicksStart:
            start->click();
            heldBack = true;
            break;
        }
        heldBack = heldBack && runGoesOn(*pane);
    });

    // A second run that the input starts is refused at its confirmation.
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    QStringList paneAtSecondConfirmation;
    answerer.beforeAnswering([&](QMessageBox &) {
        if (answerer.boxes().size() == 2)
            paneAtSecondConfirmation = driver.paneLines();
    });
    driver.clickButton("sortButton");

    QVERIFY2(during.acted, "the window handled nothing while the run went on");
    QVERIFY2(heldBack, "the input acted during the run");
    QStringList lines = driver.paneLines();
    QCOMPARE(processFinishedCount(lines.takeLast()), folder.count);
    QCOMPARE(lines, folder.undisturbedPane());

    // Then the input acts, as it would have after the run.
    switch (disturbance) {
    case Disturbance::ClickOnBox:
        QTRY_VERIFY(!documents->isChecked());
        QCOMPARE(FileCategory["Documents"], false);
        break;
    case Disturbance::KeysInField:
        QTRY_COMPARE(field->text(), folder.fixture.path() + u"xyz"_s);
        break;
    case Disturbance::DropOnField:
        // Refused, not held: nothing is dropped later either.
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), folder.fixture.path());
        break;
    case Disturbance::WheelOnPane:
        QTRY_VERIFY(pane->verticalScrollBar()->value() < pane->verticalScrollBar()->maximum());
        break;
    case Disturbance::ClickOnStart:
        QTRY_COMPARE(answerer.boxes().size(), 2);
        QCOMPARE(answerer.boxes().at(1).title, u"Confirmation"_s);
        QVERIFY(isClosingLine(paneAtSecondConfirmation.last()));
        break;
    case Disturbance::CloseRequest:
        QTRY_VERIFY(!driver.window().isVisible());
        break;
    case Disturbance::ProgramSetsBox:
        // Refused: the box is as it was, and so is its switch.
        QCoreApplication::processEvents();
        QVERIFY(documents->isChecked());
        QCOMPARE(FileCategory["Documents"], true);
        break;
    case Disturbance::ProgramClicksStart:
        break;
    }
    // Whatever the input left queued has been handled; it started no second run.
    QCoreApplication::processEvents();
    if (disturbance != Disturbance::ClickOnStart)
        QCOMPARE(answerer.boxes().size(), 1);
    QVERIFY(driver.window().isVisible() == (disturbance != Disturbance::CloseRequest));
}

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
