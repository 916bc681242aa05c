// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "currentfolder.h"
#include "fixture.h"
#include "windowdriver.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

// The closing line of a run. Its wording depends on whether any run of the process has tried a move yet, so the
// cases run in this order, in a process of their own.
class TestSummaries : public QObject
{
    Q_OBJECT

private slots:
    void nothingToConsider_data();
    void nothingToConsider();
    void firstRunMovesNothing();
    void runThatMoves();
    void laterRunMovesNothing();
    void timeCountsFromTheFirstAnswer_data();
    void timeCountsFromTheFirstAnswer();

private:
    static QStringList runInStartState(const Fixture &fixture);
};

// Three files of categories held back at start.
static void writeHeldBackFiles(const Fixture &fixture)
{
    for (const char *name : {"Report.pdf", "photo.jpg", "notes"})
        fixture.write(name, name);
}

QStringList TestSummaries::runInStartState(const Fixture &fixture)
{
    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.start({QMessageBox::Yes});
    return driver.paneLines();
}

void TestSummaries::nothingToConsider_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty folder") << QStringList();
    QTest::newRow("only skipped names") << QStringList{u".profile"_s, u"old.bashrc"_s, u"Quillmar.cpp"_s,
                                                       u"Sub/inner.pdf"_s, u".hidden.txt"_s};
}

void TestSummaries::nothingToConsider()
{
    QFETCH(QStringList, names);
    Fixture fixture;
    QVERIFY(fixture.isValid());
    for (const QString &name : names)
        fixture.write(name.toStdString(), "kept");

    QCOMPARE(runInStartState(fixture), QStringList({u"Result Summary: "_s, u"There is currently no Files to Sort."_s}));
}

void TestSummaries::firstRunMovesNothing()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    writeHeldBackFiles(fixture);

    const QStringList lines = runInStartState(fixture);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(QRegularExpression(uR"(^No files was sorted\. Exceptions may be toggled\. Scanning Finished in )"
                                uR"(\d+\.\d\d seconds with 3 file\(s\)\.$)"_s)
                 .match(lines.last())
                 .hasMatch(),
             qPrintable(lines.last()));
    QVERIFY(fixture.isFile("Report.pdf"));
}

void TestSummaries::runThatMoves()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    // Every category is held back at start; an extension the table does not know is not.
    for (const char *name : {"report.pdf", "photo.jpg", "notes", "data.xyz"})
        fixture.write(name, name);

    const QStringList lines = runInStartState(fixture);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1],
             u"Moved: "_s + fixture.pathOf("data.xyz") + u" -> "_s + fixture.pathOf("Uncategorized/data.xyz"));
    QCOMPARE(processFinishedCount(lines.last()), 4);
}

void TestSummaries::laterRunMovesNothing()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    writeHeldBackFiles(fixture);

    const QStringList lines = runInStartState(fixture);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(processFinishedCount(lines.last()), 3);
}

// The reported time starts once the first confirmation is answered: the user's thinking before that is not the run's.
// The question about the current folder comes after it, and its wait counts.
void TestSummaries::timeCountsFromTheFirstAnswer_data()
{
    QTest::addColumn<QString>("waitedOn");
    QTest::addColumn<bool>("counted");
    QTest::newRow("first confirmation") << u"Confirmation"_s << false;
    QTest::newRow("current directory") << u"Current Directory"_s << true;
}

void TestSummaries::timeCountsFromTheFirstAnswer()
{
    QFETCH(QString, waitedOn);
    QFETCH(bool, counted);
    constexpr int waitMs = 1200;
    Fixture fixture;
    QVERIFY(fixture.isValid());
    writeHeldBackFiles(fixture);
    const CurrentFolder current(fixture.path());
    QVERIFY(current.isSet());

    WindowDriver driver;
    driver.typePath(fixture.path());
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::Yes});
    answerer.beforeAnswering([&](QMessageBox &box) {
        if (box.windowTitle() == waitedOn)
            QThread::msleep(waitMs);
    });
    driver.clickButton("sortButton");
    QCOMPARE(answerer.boxes().size(), 2);

    const QRegularExpressionMatch closing =
        QRegularExpression(uR"(^Process Finished in (\d+\.\d\d) seconds with 3 file\(s\)\.$)"_s)
            .match(driver.paneLines().last());
    QVERIFY2(closing.hasMatch(), qPrintable(driver.paneLines().last()));
    const double seconds = closing.captured(1).toDouble();
    QVERIFY2(counted == (seconds >= waitMs / 1000.0), qPrintable(closing.captured(0)));
}

QTEST_MAIN(TestSummaries)
#include "tst_summaries.moc"
