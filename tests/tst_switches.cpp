#include "classification/tables.h"
#include "windowdriver.h"

#include <QSignalSpy>
#include <QTest>

#include <map>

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

static bool isChecked(const WindowDriver &driver, const char *box)
{
    return driver.widget<QCheckBox>(box)->isChecked();
}

void TestSwitches::verifyBoxesMatchSwitches(const WindowDriver &driver)
{
    QCOMPARE(FileCategory.size(), std::size_t(9));
    for (const auto &[box, category] : categoryBoxes)
        QVERIFY2(FileCategory.at(category) == isChecked(driver, box), box);
}

void TestSwitches::startState()
{
    WindowDriver driver;
    QVERIFY(isChecked(driver, "All"));
    for (const auto &[box, category] : categoryBoxes) {
        QVERIFY2(isChecked(driver, box), box);
        QVERIFY2(FileCategory.at(category), box);
    }
}

void TestSwitches::oneBox_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("category");
    for (const auto &[box, category] : categoryBoxes)
        QTest::newRow(box) << QByteArray(box) << QString::fromStdString(category);
}

void TestSwitches::oneBox()
{
    QFETCH(QByteArray, box);
    QFETCH(QString, category);

    WindowDriver driver;
    driver.clickBox(box.constData());
    QVERIFY(!isChecked(driver, box.constData()));
    QVERIFY(isChecked(driver, "All"));
    for (const auto &[other, key] : categoryBoxes)
        QCOMPARE(FileCategory.at(key), key != category.toStdString());

    driver.clickBox(box.constData());
    for (const auto &[other, key] : categoryBoxes)
        QVERIFY(FileCategory.at(key));
}

void TestSwitches::allOffAndOn()
{
    WindowDriver driver;
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> toggles;
    for (const auto &[box, category] : categoryBoxes)
        toggles[box] = std::make_unique<QSignalSpy>(driver.widget<QCheckBox>(box), &QCheckBox::toggled);

    driver.clickBox("All");
    for (const auto &[box, category] : categoryBoxes) {
        QVERIFY2(!isChecked(driver, box), box);
        QVERIFY2(!FileCategory.at(category), box);
        // All is connected twice, yet each box changes once.
        QCOMPARE(toggles[box]->count(), 1);
    }

    driver.clickBox("All");
    for (const auto &[box, category] : categoryBoxes) {
        QVERIFY2(isChecked(driver, box), box);
        QCOMPARE(toggles[box]->count(), 2);
    }
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allOnWithOnlyCodes()
{
    WindowDriver driver;
    driver.clickBox("All");
    driver.clickBox("Codes");
    QVERIFY(FileCategory.at("Programming-Languages"));
    QVERIFY(!FileCategory.at("Documents"));

    QSignalSpy codesToggled(driver.widget<QCheckBox>("Codes"), &QCheckBox::toggled);
    driver.clickBox("All");
    QCOMPARE(codesToggled.count(), 0);
    for (const auto &[box, category] : categoryBoxes)
        QVERIFY2(FileCategory.at(category), box);
    verifyBoxesMatchSwitches(driver);
}

void TestSwitches::allUncheckedByHand()
{
    WindowDriver driver;
    for (const auto &[box, category] : categoryBoxes)
        driver.clickBox(box);
    QVERIFY(isChecked(driver, "All"));
    verifyBoxesMatchSwitches(driver);

    driver.clickBox("All");
    for (const auto &[box, category] : categoryBoxes) {
        QVERIFY2(!isChecked(driver, box), box);
        QVERIFY2(!FileCategory.at(category), box);
    }

    driver.clickBox("All");
    for (const auto &[box, category] : categoryBoxes)
        QVERIFY2(isChecked(driver, box), box);
    verifyBoxesMatchSwitches(driver);
}

QTEST_MAIN(TestSwitches)
#include "tst_switches.moc"
