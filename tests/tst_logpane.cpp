// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"
#include "windowdriver.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <string>

using namespace Qt::Literals::StringLiterals;

// What the log pane shows once a run whose log is longer than the pane has ended.
class TestLogPane : public QObject
{
    Q_OBJECT

private slots:
    void endsInView_data();
    void endsInView();
};

void TestLogPane::endsInView_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("nameLength");

    QTest::newRow("a little over one pane") << 40 << 8;
    QTest::newRow("lines wrapped over several rows") << 120 << 150;
    QTest::newRow("thousands of lines") << 3000 << 12;
}

void TestLogPane::endsInView()
{
    QFETCH(int, files);
    QFETCH(int, nameLength);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    for (int i = 0; i < files; ++i) {
        const std::string number = std::to_string(i);
        fixture.write(std::string(nameLength - number.size(), 'n') + number + ".txt", "log");
    }

    WindowDriver driver;
    driver.sortAll(fixture.path());
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const QStringList lines = driver.paneLines();
    QCOMPARE(lines.size(), files + 2);
    QCOMPARE(processFinishedCount(lines.last()), files);

    // As the slot returns, before the window has handled anything more.
    QCOMPARE(driver.lastLineInView(), lines.last());
    QCOMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
    QCOMPARE_NE(pane->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);

    // Nothing the window does later moves it.
    QCoreApplication::processEvents();
    QCOMPARE(driver.lastLineInView(), lines.last());

    QTest::keyClick(pane, Qt::Key_Home);
    QCOMPARE(pane->cursorForPosition(QPoint(0, 0)).block().text(), u"Result Summary: "_s);
    QCOMPARE_NE(driver.lastLineInView(), lines.last());
    QTest::keyClick(pane, Qt::Key_End);
    QCOMPARE(driver.lastLineInView(), lines.last());
}

QTEST_MAIN(TestLogPane)
#include "tst_logpane.moc"
