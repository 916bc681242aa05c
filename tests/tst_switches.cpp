// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expectedtables.h"
#include "fixture.h"
#include "tables.h"
#include "windowdriver.h"

#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

// The boxes under "Exceptions" and the switches they drive, through real clicks.
class TestSwitches : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void oneBox_data();
    void oneBox();
    void oneBoxReleasesItsFiles_data();
    void oneBoxReleasesItsFiles();
    void allOffAndOn();
    void allOnWithOnlyCodes();
    void allUncheckedByHand();

private:
    static void verifyBoxesMatchSwitches(const WindowDriver &driver);
};

static bool isChecked(const WindowDriver &driver, std::string_view box)
{
    return driver.widget<QCheckBox>(box)->isChecked();
}

// The switch of that name; a name the program does not know reads as neither on nor off.
static std::optional<bool> switchOf(std::string_view name)
{
    const auto found = FileCategory.find(std::string(name));
    return found == FileCategory.end() ? std::nullopt : std::optional(found->second);
}

void TestSwitches::verifyBoxesMatchSwitches(const WindowDriver &driver)
{
    QCOMPARE(FileCategory.size(), EXPECTED_CATEGORIES.size());
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        QVERIFY2(switchOf(category.name) == isChecked(driver, category.box), category.box.data());
}

void TestSwitches::startState()
{
    WindowDriver driver;
    QVERIFY(isChecked(driver, "All"));
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        QVERIFY2(isChecked(driver, category.box), category.box.data());
        QVERIFY2(switchOf(category.name) == true, category.name.data());
    }
}

void TestSwitches::oneBox_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("category");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        QTest::newRow(category.box.data()) << QByteArray(category.box.data()) << QByteArray(category.name.data());
}

void TestSwitches::oneBox()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, category);

    WindowDriver driver;
    driver.clickBox(box.constData());
    QVERIFY(!isChecked(driver, box.constData()));
    QVERIFY(isChecked(driver, "All"));
    for (const ExpectedCategory &other : EXPECTED_CATEGORIES)
        QVERIFY2(switchOf(other.name) == (other.name != category.constData()), other.name.data());

    driver.clickBox(box.constData());
    for (const ExpectedCategory &other : EXPECTED_CATEGORIES)
        QVERIFY2(switchOf(other.name) == true, other.name.data());
}

void TestSwitches::oneBoxReleasesItsFiles_data()
{
    QTest::addColumn<QByteArray>("box");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        QTest::newRow(category.box.data()) << QByteArray(category.box.data());
}

// With one box unchecked, a run moves the files of that box's category and leaves those of the eight others.
void TestSwitches::oneBoxReleasesItsFiles()
{
    QFETCH(QByteArray, box);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        fixture.write(std::string(category.sample), "content");

    WindowDriver driver;
    driver.typePath(fixture.path());
    driver.clickBox(box.constData());
    driver.start({QMessageBox::Yes});

    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        const std::string sample(category.sample);
        const std::string moved = std::string(category.sampleFolder) + '/' + sample;
        const bool released = category.box == box.constData();
        QVERIFY2(fixture.isFile(sample) == !released, sample.c_str());
        QVERIFY2(fixture.isFile(moved) == released, moved.c_str());
    }
}

void TestSwitches::allOffAndOn()
{
    WindowDriver driver;
    std::map<std::string_view, std::unique_ptr<QSignalSpy>> toggles;
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        toggles[category.box] =
            std::make_unique<QSignalSpy>(driver.widget<QCheckBox>(category.box), &QCheckBox::toggled);

    driver.clickBox("All");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        QVERIFY2(!isChecked(driver, category.box), category.box.data());
        QVERIFY2(switchOf(category.name) == false, category.name.data());
        // All is connected twice, yet each box changes once.
        QCOMPARE(toggles[category.box]->count(), 1);
    }

    driver.clickBox("All");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        QVERIFY2(isChecked(driver, category.box), category.box.data());
        QCOMPARE(toggles[category.box]->count(), 2);
    }
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allOnWithOnlyCodes()
{
    WindowDriver driver;
    driver.clickBox("All");
    driver.clickBox("Codes");
    QVERIFY(switchOf("Programming-Languages") == true);
    QVERIFY(switchOf("Documents") == false);

    QSignalSpy codesToggled(driver.widget<QCheckBox>("Codes"), &QCheckBox::toggled);
    driver.clickBox("All");
    QCOMPARE(codesToggled.count(), 0);
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        QVERIFY2(switchOf(category.name) == true, category.name.data());
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allUncheckedByHand()
{
    WindowDriver driver;
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        driver.clickBox(category.box);
    QVERIFY(isChecked(driver, "All"));
    verifyBoxesMatchSwitches(driver);

    driver.clickBox("All");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        QVERIFY2(!isChecked(driver, category.box), category.box.data());
        QVERIFY2(switchOf(category.name) == false, category.name.data());
    }

    driver.clickBox("All");
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        QVERIFY2(isChecked(driver, category.box), category.box.data());
    verifyBoxesMatchSwitches(driver);
}

QTEST_MAIN(TestSwitches)
#include "tst_switches.moc"
