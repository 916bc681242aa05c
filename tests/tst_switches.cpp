#include "classification/categories.h"
#include "classification/tables.h"
#include "windowdriver.h"

#include <QSignalSpy>
#include <QTest>

#include <map>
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

void TestSwitches::verifyBoxesMatchSwitches(const WindowDriver &driver)
{
    QCOMPARE(FileCategory.size(), CATEGORY_BOXES.size());
    for (const auto &[category, box] : CATEGORY_BOXES)
        QVERIFY2(FileCategory.at(std::string(category)) == isChecked(driver, box), box.data());
}

void TestSwitches::startState()
{
    WindowDriver driver;
    QVERIFY(isChecked(driver, "All"));
    for (const auto &[category, box] : CATEGORY_BOXES) {
        QVERIFY2(isChecked(driver, box), box.data());
        QVERIFY2(FileCategory.at(std::string(category)), box.data());
    }
}

void TestSwitches::oneBox_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("category");
    for (const auto &[category, box] : CATEGORY_BOXES)
        QTest::newRow(box.data()) << QByteArray(box.data()) << QByteArray(category.data());
}

void TestSwitches::oneBox()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, category);

    WindowDriver driver;
    driver.clickBox(box.constData());
    QVERIFY(!isChecked(driver, box.constData()));
    QVERIFY(isChecked(driver, "All"));
    for (const auto &[key, other] : CATEGORY_BOXES)
        QCOMPARE(FileCategory.at(std::string(key)), key != category.toStdString());

    driver.clickBox(box.constData());
    for (const auto &[key, other] : CATEGORY_BOXES)
        QVERIFY(FileCategory.at(std::string(key)));
}

void TestSwitches::allOffAndOn()
{
    WindowDriver driver;
    std::map<std::string_view, std::unique_ptr<QSignalSpy>> toggles;
    for (const auto &[category, box] : CATEGORY_BOXES)
        toggles[box] = std::make_unique<QSignalSpy>(driver.widget<QCheckBox>(box), &QCheckBox::toggled);

    driver.clickBox("All");
    for (const auto &[category, box] : CATEGORY_BOXES) {
        QVERIFY2(!isChecked(driver, box), box.data());
        QVERIFY2(!FileCategory.at(std::string(category)), box.data());
        // All is connected twice, yet each box changes once.
        QCOMPARE(toggles[box]->count(), 1);
    }

    driver.clickBox("All");
    for (const auto &[category, box] : CATEGORY_BOXES) {
        QVERIFY2(isChecked(driver, box), box.data());
        QCOMPARE(toggles[box]->count(), 2);
    }
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allOnWithOnlyCodes()
{
    WindowDriver driver;
    driver.clickBox("All");
    driver.clickBox("Codes");
    QVERIFY(FileCategory.at(std::string(nameOf(Category::ProgrammingLanguages))));
    QVERIFY(!FileCategory.at(std::string(nameOf(Category::Documents))));

    QSignalSpy codesToggled(driver.widget<QCheckBox>("Codes"), &QCheckBox::toggled);
    driver.clickBox("All");
    QCOMPARE(codesToggled.count(), 0);
    for (const auto &[category, box] : CATEGORY_BOXES)
        QVERIFY2(FileCategory.at(std::string(category)), box.data());
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allUncheckedByHand()
{
    WindowDriver driver;
    for (const auto &[category, box] : CATEGORY_BOXES)
        driver.clickBox(box);
    QVERIFY(isChecked(driver, "All"));
    verifyBoxesMatchSwitches(driver);

    driver.clickBox("All");
    for (const auto &[category, box] : CATEGORY_BOXES) {
        QVERIFY2(!isChecked(driver, box), box.data());
        QVERIFY2(!FileCategory.at(std::string(category)), box.data());
    }

    driver.clickBox("All");
    for (const auto &[category, box] : CATEGORY_BOXES)
        QVERIFY2(isChecked(driver, box), box.data());
    verifyBoxesMatchSwitches(driver);
}

QTEST_MAIN(TestSwitches)
#include "tst_switches.moc"
