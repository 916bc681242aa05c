// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QDesktopServices>
#include <QMetaMethod>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// Receives the addresses the window hands to the desktop, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void slotTable_data();
    void slotTable();
    void nothingButSlots();
    void headerLinks_data();
    void headerLinks();
    void oneClickOneRun();
};

void TestMainWindow::slotTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QMetaMethod::Access>("access");

    const QList<std::pair<QByteArray, QMetaMethod::Access>> table = {
        {"sortFiles()", QMetaMethod::Public},
        {"on_Videos_toggled()", QMetaMethod::Private},
        {"on_Documents_toggled()", QMetaMethod::Private},
        {"on_Images_toggled()", QMetaMethod::Private},
        {"on_Audios_toggled()", QMetaMethod::Private},
        {"on_Codes_toggled()", QMetaMethod::Private},
        {"on_SystemFiles_toggled()", QMetaMethod::Private},
        {"on_PlainFiles_toggled()", QMetaMethod::Private},
        {"on_Executables_toggled()", QMetaMethod::Private},
        {"on_Shortcuts_toggled()", QMetaMethod::Private},
        {"on_All_stateChanged(int)", QMetaMethod::Private},
        {"on_githubLink_clicked()", QMetaMethod::Private},
        {"on_update_link_clicked()", QMetaMethod::Private},
    };
    for (int index = 0; index < table.size(); ++index)
        QTest::addRow("%d %s", index, table[index].first.constData())
            << index << table[index].first << table[index].second;
}

void TestMainWindow::slotTable()
{
    QFETCH(int, index);
    QFETCH(QByteArray, signature);
    QFETCH(QMetaMethod::Access, access);

    const QMetaObject &meta = MainWindow::staticMetaObject;
    const QMetaMethod method = meta.method(meta.methodOffset() + index);
    QCOMPARE(method.methodSignature(), signature);
    QCOMPARE(method.methodType(), QMetaMethod::Slot);
    QCOMPARE(method.access(), access);
    QCOMPARE(method.returnType(), int(QMetaType::Void));
    if (signature.startsWith("on_All_stateChanged"))
        QCOMPARE(method.parameterNames(), QList<QByteArray>{"checked"});
}

void TestMainWindow::nothingButSlots()
{
    const QMetaObject &meta = MainWindow::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), "MainWindow"_ba);
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 13);
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 0);
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
    QCOMPARE(meta.classInfoCount() - meta.classInfoOffset(), 0);
    QCOMPARE(meta.constructorCount(), 0);
}

void TestMainWindow::headerLinks_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("opensRepository");

    QTest::newRow("Github") << "githubLink"_ba << true;
    QTest::newRow("Update") << "update_link"_ba << true;
    QTest::newRow("Documentation") << "documentation_link"_ba << false;
    QTest::newRow("Linux Support") << "githubLink_4"_ba << false;
    QTest::newRow("hidden Linux Support") << "githubLink_5"_ba << false;
    QTest::newRow("Advance Configurations") << "advanceConfig"_ba << false;
    for (const char *help :
         {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5", "pushButton_6", "pushButton_7"})
        QTest::addRow("? %s", help) << QByteArray(help) << false;
}

void TestMainWindow::headerLinks()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, opensRepository);

    UrlCatcher catcher;
    for (const QString &scheme : {u"http"_s, u"https"_s, u"file"_s})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    WindowDriver driver;
    const QStringList before = driver.paneLines();

    driver.clickButton(button.constData());

    const QList<QUrl> expected = opensRepository ? QList<QUrl>{QUrl(QStringLiteral(REPOSITORY_URL))} : QList<QUrl>{};
    QCOMPARE(catcher.opened, expected);
    QCOMPARE(driver.paneLines(), before);
    for (const QString &scheme : {u"http"_s, u"https"_s, u"file"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestMainWindow::oneClickOneRun()
{
    WindowDriver driver;
    const QList<ModalAnswerer::Box> boxes = driver.start({QMessageBox::No});
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, u"Confirmation"_s);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
