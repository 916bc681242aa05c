#include "fixture.h"
#include "windowdriver.h"

#include <QRegularExpression>
#include <QTest>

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

QTEST_MAIN(TestSummaries)
#include "tst_summaries.moc"
