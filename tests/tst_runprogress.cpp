// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runprogress.h"
#include "sortwalk.h"

#include <QLocale>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The status bar during a run, fed as the walk feeds it: the count only once the names are counted and never past
// them, and the folder waited for while the walk stands still.
class TestRunProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void countsWithinTheNames();
    void waitsForAFolderThatGivesNothing();
};

namespace {

// Shows the walk's progress over and over, as the window does during a run, until the bar says what is expected or
// five seconds have passed; every message shown meanwhile is noted.
bool showsUntil(RunProgress &progress, const WalkProgress &walk, const QStatusBar &bar, const QString &expected,
                QStringList &shown)
{
    QSignalSpy changed(&bar, &QStatusBar::messageChanged);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && bar.currentMessage() != expected) {
        progress.show(walk);
        QTest::qWait(20);
    }
    for (const QList<QVariant> &message : changed)
        shown.append(message.at(0).toString());
    return bar.currentMessage() == expected;
}

} // namespace

void TestRunProgress::countsWithinTheNames()
{
    QStatusBar bar;
    WalkProgress walk;
    RunProgress progress(bar, u"/home/u/Downloads"_s);
    QStringList shown;

    // While the names are read, there is nothing to count against: the count shows once they are counted.
    for (int i = 0; i < 40; ++i) {
        walk.steps += 10;
        progress.show(walk);
        QTest::qWait(20);
    }
    QVERIFY2(bar.currentMessage().isEmpty(), qPrintable(bar.currentMessage()));
    walk.total = 1200;
    walk.done = 400;
    walk.steps += 1;
    QVERIFY2(showsUntil(progress, walk, bar, u"Sorting: 400 of 1,200 files"_s, shown), qPrintable(shown.join(u" | ")));
    // Names that came during the walk, such as the folders it made, are no more than the names it began with.
    walk.done = 1300;
    walk.steps += 1;
    QVERIFY2(showsUntil(progress, walk, bar, u"Sorting: 1,200 of 1,200 files"_s, shown),
             qPrintable(shown.join(u" | ")));
    for (const QString &message : shown)
        QVERIFY2(!message.contains(u'-'), qPrintable(message));
}

void TestRunProgress::waitsForAFolderThatGivesNothing()
{
    QStatusBar bar;
    WalkProgress walk;
    walk.total = 5000;
    walk.done = 10;
    RunProgress progress(bar, u"/media/share/Downloads"_s);
    QStringList shown;

    walk.steps = 10;
    QVERIFY(showsUntil(progress, walk, bar, u"Sorting: 10 of 5,000 files"_s, shown));
    // The walk stands still.
    QVERIFY(showsUntil(progress, walk, bar, u"Waiting for /media/share/Downloads…"_s, shown));
    // And goes on.
    walk.done = 11;
    walk.steps = 11;
    QVERIFY(showsUntil(progress, walk, bar, u"Sorting: 11 of 5,000 files"_s, shown));
}

QTEST_MAIN(TestRunProgress)
#include "tst_runprogress.moc"
