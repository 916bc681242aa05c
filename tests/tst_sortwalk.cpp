// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "linelist.h"
#include "openfolder.h"
#include "runlog.h"
#include "sortwalk.h"

#include <QStringList>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

// Rules of the test's own: hidden names are passed over, ".keep" files stay, the rest go to Moved. A stop asked from
// inside a move, after a given number of them, comes at a point the test knows.
class StoppingRules : public SortRules
{
public:
    explicit StoppingRules(int stopAfter) : m_stopAfter(stopAfter) {}

    // Set once the walk, which starts as it is made, exists.
    std::atomic<SortWalk *> walk = nullptr;
    std::atomic<int> asked = 0;
    std::atomic<int> sorted = 0;

    bool passesOver(const std::string &name) override { return name.starts_with('.'); }
    bool staysInPlace(const std::string &name) override
    {
        ++asked;
        return name.ends_with(".keep");
    }
    void sort(const std::string &name, SortRun &run) override
    {
        run.moveFile(name, run.destinationFolder("Moved"));
        if (++sorted != m_stopAfter)
            return;
        while (!walk)
            std::this_thread::yield();
        walk.load()->stop();
    }

private:
    const int m_stopAfter;
};

} // namespace

// The run's walk without a window: a stop lets the move in hand finish, starts no other, and the count is that of
// the files the walk went through.
class TestSortWalk : public QObject
{
    Q_OBJECT

private slots:
    void stopLosesNothing_data();
    void stopLosesNothing();
};

void TestSortWalk::stopLosesNothing_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("after the first move") << 1;
    QTest::newRow("midway") << 150;
    QTest::newRow("after the last move") << 300;
    QTest::newRow("never") << 0;
}

void TestSortWalk::stopLosesNothing()
{
    QFETCH(int, stopAfter);

    const TemporaryFolder temp;
    const fs::path dir = temp.path() / "Downloads";
    fs::create_directory(dir);
    char name[32];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "file%03d.dat", i);
        writeFile(dir / name, name);
    }
    for (int i = 0; i < 100; ++i) {
        std::snprintf(name, sizeof name, "stay%03d.keep", i);
        writeFile(dir / name, name);
    }
    writeFile(dir / ".hidden", ".hidden");

    const OpenFolder folder = OpenFolder::open(dir.string());
    RunLog log(dir.string());
    StoppingRules rules(stopAfter);
    LineList lines;
    int considered = 0;
    int done = 0;
    bool stopped = false;
    {
        SortWalk walk(folder, log, rules);
        rules.walk = &walk;
        log.writeTo(lines);
        considered = walk.progress().considered;
        done = walk.progress().done;
        stopped = walk.progress().stopped;
    }

    const int moved = stopAfter == 0 ? 300 : stopAfter;
    QCOMPARE(rules.sorted, moved);
    // Stopped after its last move, the walk may still have had files to keep in place.
    if (stopAfter != 300)
        QCOMPARE(stopped, stopAfter != 0);
    // Every file is whole, at its old name or in Moved, and each one moved has its line.
    int inPlace = 0;
    int inMoved = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            QCOMPARE(readFile(entry.path()), entry.path().filename().string());
            ++inPlace;
        }
    }
    for (const fs::directory_entry &entry : fs::directory_iterator(dir / "Moved")) {
        QCOMPARE(readFile(entry.path()), entry.path().filename().string());
        ++inMoved;
    }
    QCOMPARE(inMoved, moved);
    QCOMPARE(inPlace, 401 - moved);
    QCOMPARE(lines.lines.count(), moved);
    for (const QString &line : lines.lines)
        QVERIFY2(line.startsWith(u"Moved: "_s), qPrintable(line));
    // Counted truly: each regular file the walk went through, the hidden one left out, those that stay included.
    QCOMPARE(considered, rules.asked.load());
    QCOMPARE_LE(done, 401);
    if (stopAfter == 0)
        QCOMPARE(considered, 400);
}

QTEST_MAIN(TestSortWalk)
#include "tst_sortwalk.moc"
