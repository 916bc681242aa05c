// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"
#include "windowdriver.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The closing line of a run, told to a screen reader where the user is, with the focus left where it was.
class TestAnnouncement : public QObject
{
    Q_OBJECT

private slots:
    void closingLineTold_data();
    void closingLineTold();
};

void TestAnnouncement::closingLineTold_data()
{
    QTest::addColumn<QString>("startedFrom");
    QTest::addColumn<bool>("withFiles");
    QTest::newRow("Enter in the path field") << u"directoryLineEdit"_s << true;
    QTest::newRow("Start") << u"sortButton"_s << true;
    QTest::newRow("nothing to sort") << u"directoryLineEdit"_s << false;
}

void TestAnnouncement::closingLineTold()
{
    QFETCH(QString, startedFrom);
    QFETCH(bool, withFiles);
    Fixture fixture;
    QVERIFY(fixture.isValid());
    if (withFiles)
        fixture.write("notes.unknownext", "a file of a kind no table knows");
    WindowDriver driver;
    driver.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window()));
    driver.typePath(fixture.path());
    QWidget *focused = driver.widget(startedFrom.toStdString());
    focused->setFocus();
    const QString ownDescription = focused->accessibleDescription();

    {
        ModalAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(answerer.boxes().size(), 1);
    }
    const QString closing = driver.paneLines().constLast();
    QVERIFY(withFiles ? processFinishedCount(closing) == 1 : closing == u"There is currently no Files to Sort."_s);
    // The desktop gives the window the keyboard back once the box has closed; the focus is where it was.
    driver.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window()));
    QCOMPARE(QApplication::focusWidget(), focused);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt announces the line as an event of its own, which e2e_announce_over_atspi hears");
#else
    // Orca says a new description of the control with the focus, and again as the focus comes back to it.
    QCOMPARE(focused->accessibleDescription(), closing);
    // Once the focus has moved on, the control has its own description again.
    QTest::keyClick(focused, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != focused);
    QTRY_COMPARE(focused->accessibleDescription(), ownDescription);
    // The next run's line replaces the one before.
    focused->setFocus();
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(focused, Qt::Key_Return);
    }
    QCOMPARE(focused->accessibleDescription(), driver.paneLines().constLast());
#endif
}

QTEST_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
