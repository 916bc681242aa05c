// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "freename.h"
#include "linelist.h"
#include "openfolder.h"
#include "runlog.h"

#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

using namespace Qt::Literals::StringLiterals;

// The log of a run, without a window: what each outcome reads as, and that every line arrives, in order, from the
// thread that moves the files.
class TestRunLog : public QObject
{
    Q_OBJECT

private slots:
    void lineOfEachOutcome_data();
    void lineOfEachOutcome();
    void linesFromAnotherThreadArriveInOrder();
    void slowMovesKeepTheWindowAlive();
    void destinationsAreReadOnTheMovingThread();
    void foldersAreShownAsTheyAre();
    void errorsAreShownAsNamesAre();
};

enum class Outcome { Moved, Failed, Unreadable, PlaceholderOfAnotherFile, EmptyFile };

void TestRunLog::lineOfEachOutcome_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("moved") << Outcome::Moved << QByteArray("report.pdf")
                           << u"Moved: <chosen>/report.pdf -> <chosen>/Documents/report1.pdf"_s;
    QTest::newRow("moved, a name that is no UTF-8")
        << Outcome::Moved << QByteArray("bad\xff.pdf")
        << u"Moved: <chosen>/bad\\xff.pdf -> <chosen>/Documents/bad\\xff1.pdf"_s;
    QTest::newRow("failed") << Outcome::Failed << QByteArray("locked.pdf")
                            << u"Error moving file <chosen>/locked.pdf: cannot rename: Permission denied"_s;
    QTest::newRow("failed, a line break in the name")
        << Outcome::Failed << QByteArray("two\nlines.pdf")
        << u"Error moving file <chosen>/two\\nlines.pdf: cannot rename: Permission denied"_s;
    // A name that holds the places of the line's text fills only its own.
    QTest::newRow("moved, a name holding %1 and %2")
        << Outcome::Moved << QByteArray("100%2 %1.pdf")
        << u"Moved: <chosen>/100%2 %1.pdf -> <chosen>/Documents/100%2 %11.pdf"_s;
    QTest::newRow("failed, a name holding %1")
        << Outcome::Failed << QByteArray("a%1.pdf")
        << u"Error moving file <chosen>/a%1.pdf: cannot rename: Permission denied"_s;
    QTest::newRow("placeholder of another file, a line break in its path")
        << Outcome::PlaceholderOfAnotherFile << QByteArray("<chosen>/Documents/a\nb.pdf")
        << u"Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: "
           u"<chosen>/Documents/a\\nb.pdf"_s;
    QTest::newRow("empty file, a line break in its path")
        << Outcome::EmptyFile << QByteArray("<chosen>/Documents/a\nb.pdf")
        << u"Kept an empty file that an interrupted move may have left where this file would go: "
           u"<chosen>/Documents/a\\nb.pdf"_s;
    QTest::newRow("unreadable") << Outcome::Unreadable << QByteArray()
                                << u"Error reading directory <chosen>: cannot read: Input/output error"_s;
    QTest::newRow("placeholder of another file")
        << Outcome::PlaceholderOfAnotherFile << QByteArray("<chosen>/Documents/a.pdf")
        << u"Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: "
           u"<chosen>/Documents/a.pdf"_s;
    QTest::newRow("empty file") << Outcome::EmptyFile << QByteArray("<chosen>/Documents/a.pdf")
                                << u"Kept an empty file that an interrupted move may have left where this file would "
                                   u"go: <chosen>/Documents/a.pdf"_s;
}

void TestRunLog::lineOfEachOutcome()
{
    QFETCH(Outcome, outcome);
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);

    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    std::filesystem::create_directory(temp.path() / "Documents");
    const OpenFolder documents = OpenFolder::open(chosen + "/Documents");
    const std::string text = name.replace("<chosen>", QByteArray::fromStdString(chosen)).toStdString();

    RunLog log(chosen);
    switch (outcome) {
    case Outcome::Moved:
        log.moved(text, documents, text.substr(0, text.size() - 4) + "1.pdf");
        break;
    case Outcome::Failed:
        log.failed(text, std::runtime_error("cannot rename: Permission denied"));
        break;
    case Outcome::Unreadable:
        log.unreadable(std::runtime_error("cannot read: Input/output error"));
        break;
    case Outcome::PlaceholderOfAnotherFile:
        log.stray({Stray::Kind::PlaceholderOfAnotherFile, text});
        break;
    case Outcome::EmptyFile:
        log.stray({Stray::Kind::EmptyFile, text});
        break;
    }
    log.close();
    LineList sink;
    log.writeTo(sink);
    QCOMPARE(sink.lines, QStringList{expected.replace(u"<chosen>"_s, QString::fromStdString(chosen))});
}

void TestRunLog::linesFromAnotherThreadArriveInOrder()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    const OpenFolder folder = OpenFolder::open(chosen);
    // More than a batch of lines, and a batch's worth more, so that the window's thread meets batches that were
    // handed over while it wrote the ones before.
    constexpr int count = 5000;
    RunLog log(chosen);
    LineList sink;
    {
        const std::jthread moving([&] {
            for (int i = 0; i < count; ++i)
                log.moved("f" + std::to_string(i), folder, "g" + std::to_string(i));
            log.close();
        });
        log.writeTo(sink);
    }
    QCOMPARE(sink.lines.size(), count);
    const QString path = QString::fromStdString(chosen);
    for (int i : {0, 511, 512, 4999})
        QCOMPARE(sink.lines[i], u"Moved: %1/f%2 -> %1/g%2"_s.arg(path).arg(i));
}

// A file system that takes its time over each move, such as a FAT stick through FUSE: the window's thread is called
// on meanwhile, again and again, and writes the lines so far without waiting for a batch to fill.
void TestRunLog::slowMovesKeepTheWindowAlive()
{
    using namespace std::chrono_literals;
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    const OpenFolder folder = OpenFolder::open(chosen);
    RunLog log(chosen);
    LineList sink;
    int calls = 0;
    std::atomic<bool> linesSeen = false;
    {
        const std::jthread moving([&] {
            for (const char *name : {"a", "b", "c"}) {
                log.moved(name, folder, name);
                std::this_thread::sleep_for(30ms);
            }
            // The moves so far are in the pane while the next one still takes its time.
            log.moved("d", folder, "d");
            for (const auto deadline = std::chrono::steady_clock::now() + 10s;
                 !linesSeen && std::chrono::steady_clock::now() < deadline;)
                std::this_thread::sleep_for(1ms);
            log.close();
        });
        log.writeTo(
            sink,
            [&] {
                ++calls;
                linesSeen = linesSeen || sink.lines.size() >= 3;
            },
            5ms);
    }
    QVERIFY2(linesSeen, "the lines came only at the end");
    QCOMPARE_GE(calls, 10);
    QCOMPARE(sink.lines.size(), 4);
    QCOMPARE(sink.lines[2], u"Moved: %1/c -> %1/c"_s.arg(QString::fromStdString(chosen)));
}

// The moving thread reads a destination folder's names while the window's thread writes the lines before.
void TestRunLog::destinationsAreReadOnTheMovingThread()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    std::filesystem::create_directory(temp.path() / "Documents");
    writeFile(temp.path() / "Documents" / "caf\u00E9-700.pdf", "held");
    const OpenFolder documents = OpenFolder::open(chosen + "/Documents");
    constexpr int count = 2000;
    const auto nameOf = [](int i) {
        return "cafe\u0301-" + std::to_string(i) + ".pdf";
    };
    RunLog log(chosen);
    LineList sink;
    {
        const std::jthread moving([&] {
            for (int i = 0; i < count; ++i)
                log.moved("report-" + std::to_string(i) + ".pdf", documents, "report-" + std::to_string(i) + ".pdf");
            for (int i = 0; i < count; ++i)
                log.moved(nameOf(i), documents, nameOf(i));
            log.close();
        });
        log.writeTo(sink);
    }
    QCOMPARE(sink.lines.size(), 2 * count);
    const QString path = QString::fromStdString(chosen);
    QCOMPARE(sink.lines[count + 699], u"Moved: %1/cafe\u0301-699.pdf -> %1/Documents/cafe\u0301-699.pdf"_s.arg(path));
    QCOMPARE(sink.lines[count + 700], u"Moved: %1/cafe\\u0301-700.pdf -> %1/Documents/cafe\\u0301-700.pdf"_s.arg(path));
}

// The chosen folder's path in every kind of line is shown as a name is, its line breaks escaped, but never apart: only
// the file's own name is.
void TestRunLog::foldersAreShownAsTheyAre()
{
    const TemporaryFolder temp;
    const std::string chosen = (temp.path() / "Cafe\u0301\nfiles").string();
    std::filesystem::create_directories(chosen + "/Documents");
    const OpenFolder documents = OpenFolder::open(chosen + "/Documents");

    RunLog log(chosen);
    for (const char *name : {"caf\u00E9.pdf", "cafe\u0301.pdf"})
        log.noteName(name);
    log.moved("cafe\u0301.pdf", documents, "cafe\u0301.pdf");
    log.failed("cafe\u0301.pdf", std::runtime_error("cannot rename: Permission denied"));
    log.unreadable(std::runtime_error("cannot read: Input/output error"));
    log.stray({Stray::Kind::EmptyFile, chosen + "/Documents/cafe\u0301.pdf"});
    log.close();
    LineList sink;
    log.writeTo(sink);

    const QString shown = QString::fromStdString(temp.path().string()) + u"/Cafe\u0301\\nfiles"_s;
    QCOMPARE(sink.lines, (QStringList{
                             u"Moved: %1/cafe\\u0301.pdf -> %1/Documents/cafe\\u0301.pdf"_s.arg(shown),
                             u"Error moving file %1/cafe\\u0301.pdf: cannot rename: Permission denied"_s.arg(shown),
                             u"Error reading directory %1: cannot read: Input/output error"_s.arg(shown),
                             u"Kept an empty file that an interrupted move may have left where this file would go: "
                             u"%1/Documents/cafe\u0301.pdf"_s.arg(shown),
                         }));
}

// An error's text names the path it is about, as the system gave it.
void TestRunLog::errorsAreShownAsNamesAre()
{
    const TemporaryFolder temp;
    const std::string chosen = temp.path().string();
    RunLog log(chosen);
    log.failed("a.pdf", std::runtime_error("cannot rename: Permission denied [a\nb\xff]"));
    log.unreadable(std::runtime_error("cannot read the folder: Input/output error [a\nb\xff]"));
    log.close();
    LineList sink;
    log.writeTo(sink);

    const QString path = QString::fromStdString(chosen);
    QCOMPARE(sink.lines,
             (QStringList{
                 u"Error moving file %1/a.pdf: cannot rename: Permission denied [a\\nb\\xff]"_s.arg(path),
                 u"Error reading directory %1: cannot read the folder: Input/output error [a\\nb\\xff]"_s.arg(path),
             }));
}

QTEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
