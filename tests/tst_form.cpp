// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window as a user sees it: every widget where it belongs, with its look and its text.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void members_data();
    void members();
    void frames_data();
    void frames();
    void stacking_data();
    void stacking();
    void coveredByTitleBlock();
    void window();
    void startState();

private:
    std::unique_ptr<WindowDriver> driver;
};

void TestForm::initTestCase()
{
    driver = std::make_unique<WindowDriver>();
}

void TestForm::members_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");

    // Style sheets that several widgets carry, named once; a row shows only what is its own.
    const QString linkStyle = u"background: none; outline: none; color: white; border:none; padding: 0;"_s;
    const QString boxStyle = u"color: white;"_s;
    const QString helpStyle = u"border-radius:10px;background: gray;color:black;"_s;

    QTest::newRow("1 centralwidget") << u"centralwidget"_s << "QWidget"_ba << u"MainWindow"_s << u""_s << QRect()
                                     << u""_s << u""_s;
    QTest::newRow("2 frame") << u"frame"_s << "QFrame"_ba << u"centralwidget"_s << u""_s << QRect(0, 0, 900, 41)
                             << u"background:#303438; border-bottom: 1px solid gray;border-radius:none;"_s << u""_s;
    QTest::newRow("3 line_3") << u"line_3"_s << "QFrame"_ba << u"frame"_s << u""_s << QRect(0, 0, 16, 21)
                              << u"color: white; opacity: 50%;"_s << u""_s;
    QTest::newRow("4 horizontalLayoutWidget") << u"horizontalLayoutWidget"_s << "QWidget"_ba << u"frame"_s << u""_s
                                              << QRect(200, 0, 121, 41) << u""_s << u""_s;
    QTest::newRow("5 horizontalLayout") << u"horizontalLayout"_s << "QHBoxLayout"_ba << u"horizontalLayoutWidget"_s
                                        << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("6 githubLink") << u"githubLink"_s << "QPushButton"_ba << u"horizontalLayoutWidget"_s
                                  << u"horizontalLayout"_s << QRect() << linkStyle + u"border:none"_s << u"Github"_s;
    QTest::newRow("7 horizontalLayoutWidget_2") << u"horizontalLayoutWidget_2"_s << "QWidget"_ba << u"frame"_s << u""_s
                                                << QRect(320, 0, 121, 41) << u""_s << u""_s;
    QTest::newRow("8 horizontalLayout_2") << u"horizontalLayout_2"_s << "QHBoxLayout"_ba
                                          << u"horizontalLayoutWidget_2"_s << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("9 documentation_link")
        << u"documentation_link"_s << "QPushButton"_ba << u"horizontalLayoutWidget_2"_s << u"horizontalLayout_2"_s
        << QRect() << linkStyle << u"Documentation"_s;
    QTest::newRow("10 horizontalLayoutWidget_3") << u"horizontalLayoutWidget_3"_s << "QWidget"_ba << u"frame"_s << u""_s
                                                 << QRect(440, 0, 121, 41) << u""_s << u""_s;
    QTest::newRow("11 horizontalLayout_3") << u"horizontalLayout_3"_s << "QHBoxLayout"_ba
                                           << u"horizontalLayoutWidget_3"_s << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("12 update_link") << u"update_link"_s << "QPushButton"_ba << u"horizontalLayoutWidget_3"_s
                                    << u"horizontalLayout_3"_s << QRect() << linkStyle << u"Update"_s;
    QTest::newRow("13 horizontalLayoutWidget_4") << u"horizontalLayoutWidget_4"_s << "QWidget"_ba << u"frame"_s << u""_s
                                                 << QRect(560, 0, 121, 41) << u""_s << u""_s;
    QTest::newRow("14 horizontalLayout_4") << u"horizontalLayout_4"_s << "QHBoxLayout"_ba
                                           << u"horizontalLayoutWidget_4"_s << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("15 githubLink_4") << u"githubLink_4"_s << "QPushButton"_ba << u"horizontalLayoutWidget_4"_s
                                     << u"horizontalLayout_4"_s << QRect() << linkStyle << u"Linux Support"_s;
    QTest::newRow("16 horizontalLayoutWidget_5") << u"horizontalLayoutWidget_5"_s << "QWidget"_ba << u"frame"_s << u""_s
                                                 << QRect(70, 20, 121, 41) << u""_s << u""_s;
    QTest::newRow("17 horizontalLayout_5") << u"horizontalLayout_5"_s << "QHBoxLayout"_ba
                                           << u"horizontalLayoutWidget_5"_s << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("18 githubLink_5") << u"githubLink_5"_s << "QPushButton"_ba << u"horizontalLayoutWidget_5"_s
                                     << u"horizontalLayout_5"_s << QRect() << linkStyle << u"Linux Support"_s;
    QTest::newRow("19 frame_2")
        << u"frame_2"_s << "QFrame"_ba << u"centralwidget"_s << u""_s << QRect(0, 0, 200, 41)
        << u"background:#36393C; border-bottom: 1px solid gray;border-radius:none; border-right: 1px solid gray;"_s
        << u""_s;
    QTest::newRow("20 horizontalLayoutWidget_6") << u"horizontalLayoutWidget_6"_s << "QWidget"_ba << u"frame_2"_s
                                                 << u""_s << QRect(0, 0, 201, 41) << u""_s << u""_s;
    QTest::newRow("21 horizontalLayout_6") << u"horizontalLayout_6"_s << "QHBoxLayout"_ba
                                           << u"horizontalLayoutWidget_6"_s << u""_s << QRect() << u""_s << u""_s;
    QTest::newRow("22 logo_pic") << u"logo_pic"_s << "QLabel"_ba << u"horizontalLayoutWidget_6"_s
                                 << u"horizontalLayout_6"_s << QRect() << u"border:none;color: white;"_s
                                 << u"            ⚡Quillmar"_s;
    QTest::newRow("23 frame_3") << u"frame_3"_s << "QFrame"_ba << u"centralwidget"_s << u""_s << QRect(0, 0, 200, 571)
                                << u"background: #303438; border-radius: 5px;"_s << u""_s;
    QTest::newRow("24 All") << u"All"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s << QRect(50, 110, 101, 26)
                            << boxStyle << u"All"_s;
    QTest::newRow("25 label") << u"label"_s << "QLabel"_ba << u"frame_3"_s << u""_s << QRect(50, 80, 101, 20)
                              << u"opacity: 50%; font-size: 10px;color: white;"_s << u"Exceptions"_s;
    QTest::newRow("26 Documents") << u"Documents"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s
                                  << QRect(50, 140, 101, 26) << boxStyle << u"Documents"_s;
    QTest::newRow("27 Images") << u"Images"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s << QRect(50, 170, 93, 26)
                               << boxStyle << u"Images"_s;
    QTest::newRow("28 Audios") << u"Audios"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s << QRect(50, 200, 93, 26)
                               << boxStyle << u"Audios"_s;
    QTest::newRow("29 Videos") << u"Videos"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s << QRect(50, 230, 93, 26)
                               << boxStyle << u"Videos"_s;
    QTest::newRow("30 Codes") << u"Codes"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s << QRect(50, 260, 93, 26)
                              << boxStyle << u"Codes"_s;
    QTest::newRow("31 PlainFiles") << u"PlainFiles"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s
                                   << QRect(50, 290, 93, 26) << boxStyle << u"Plain Files"_s;
    QTest::newRow("32 SystemFiles") << u"SystemFiles"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s
                                    << QRect(50, 320, 111, 26) << boxStyle << u"System Files"_s;
    QTest::newRow("33 line_5") << u"line_5"_s << "QFrame"_ba << u"frame_3"_s << u""_s << QRect(40, 560, 118, 3) << u""_s
                               << u""_s;
    QTest::newRow("34 Executables") << u"Executables"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s
                                    << QRect(50, 350, 111, 26) << boxStyle << u"Executables"_s;
    QTest::newRow("35 pushButton") << u"pushButton"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                   << QRect(160, 110, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("36 pushButton_2") << u"pushButton_2"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 260, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("37 pushButton_3") << u"pushButton_3"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 320, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("38 pushButton_4") << u"pushButton_4"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 350, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("39 pushButton_5") << u"pushButton_5"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 540, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("40 advanceConfig") << u"advanceConfig"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                      << QRect(20, 540, 131, 20) << u"font-size: 11px;"_s
                                      << u"Advance Configurations"_s;
    QTest::newRow("41 pushButton_6") << u"pushButton_6"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 80, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("42 Shortcuts") << u"Shortcuts"_s << "QCheckBox"_ba << u"frame_3"_s << u""_s
                                  << QRect(50, 380, 111, 26) << boxStyle << u"Shortcuts"_s;
    QTest::newRow("43 pushButton_7") << u"pushButton_7"_s << "QPushButton"_ba << u"frame_3"_s << u""_s
                                     << QRect(160, 380, 21, 21) << helpStyle << u"?"_s;
    QTest::newRow("44 directoryLineEdit")
        << u"directoryLineEdit"_s << "QLineEdit"_ba << u"centralwidget"_s << u""_s << QRect(210, 50, 538, 39)
        << u"background: #303438; color: white;  border: 1px solid gray;border-radius: 5px;"_s << u""_s;
    QTest::newRow("45 sortButton")
        << u"sortButton"_s << "QPushButton"_ba << u"centralwidget"_s << u""_s << QRect(760, 50, 132, 39)
        << u"background-color: #6528E0; color: white;border-radius: 5px; border: 1px solid gray; font-size:16px; font-weight: 700;"_s
        << u"🗲tart Sort"_s;
    QTest::newRow("46 outputTextEdit")
        << u"outputTextEdit"_s << "QPlainTextEdit"_ba << u"centralwidget"_s << u""_s << QRect(210, 100, 679, 471)
        << u"background:#303438; border-radius: 5px;  border: 1px solid gray;color: white;"_s << u""_s;
    QTest::newRow("47 statusbar") << u"statusbar"_s << "QStatusBar"_ba << u"MainWindow"_s << u""_s << QRect() << u""_s
                                  << u""_s;
}

void TestForm::members()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, className);
    QFETCH(QString, parent);
    QFETCH(QString, layout);
    QFETCH(QRect, geometry);
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);

    MainWindow &window = driver->window();
    QObject *object = name == u"MainWindow"_s ? &window : window.findChild<QObject *>(name);
    QVERIFY2(object, qPrintable(name));
    QCOMPARE(window.findChildren<QObject *>(name).size(), 1);
    QCOMPARE(QByteArray(object->metaObject()->className()), className);

    if (auto *asLayout = qobject_cast<QLayout *>(object)) {
        QCOMPARE(asLayout->parent()->objectName(), parent);
        QCOMPARE(asLayout->parentWidget()->layout(), asLayout);
        QCOMPARE(asLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        return;
    }

    auto *widget = qobject_cast<QWidget *>(object);
    QVERIFY(widget);
    QCOMPARE(widget->parent() == &window ? u"MainWindow"_s : widget->parent()->objectName(), parent);
    if (!layout.isEmpty()) {
        QCOMPARE(widget->parentWidget()->layout()->objectName(), layout);
        QCOMPARE(widget->parentWidget()->layout()->indexOf(widget), 0);
    }
    if (!geometry.isNull())
        QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->styleSheet(), styleSheet);
    QCOMPARE(widget->property("text").toString(), text);
    // Fonts come from the desktop and the style sheets only.
    QVERIFY(!widget->testAttribute(Qt::WA_SetFont));
}

void TestForm::frames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QFrame::Shape>("shape");
    QTest::addColumn<QFrame::Shadow>("shadow");

    QTest::newRow("header") << u"frame"_s << QFrame::StyledPanel << QFrame::Raised;
    QTest::newRow("short line") << u"line_3"_s << QFrame::VLine << QFrame::Sunken;
    QTest::newRow("title block") << u"frame_2"_s << QFrame::StyledPanel << QFrame::Raised;
    QTest::newRow("side panel") << u"frame_3"_s << QFrame::StyledPanel << QFrame::Raised;
    QTest::newRow("rule") << u"line_5"_s << QFrame::HLine << QFrame::Sunken;
}

void TestForm::frames()
{
    QFETCH(QString, name);
    QFETCH(QFrame::Shape, shape);
    QFETCH(QFrame::Shadow, shadow);

    const auto *frame = driver->window().findChild<QFrame *>(name);
    QVERIFY(frame);
    QCOMPARE(frame->frameShape(), shape);
    QCOMPARE(frame->frameShadow(), shadow);
}

void TestForm::stacking_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("bottomToTop");

    QTest::newRow("work area") << u"centralwidget"_s
                               << QStringList{u"frame_3"_s,    u"frame"_s,          u"directoryLineEdit"_s,
                                              u"sortButton"_s, u"outputTextEdit"_s, u"frame_2"_s};
    QTest::newRow("header") << u"frame"_s
                            << QStringList{u"line_3"_s,
                                           u"horizontalLayoutWidget"_s,
                                           u"horizontalLayoutWidget_2"_s,
                                           u"horizontalLayoutWidget_3"_s,
                                           u"horizontalLayoutWidget_4"_s,
                                           u"horizontalLayoutWidget_5"_s};
    QTest::newRow("side panel") << u"frame_3"_s << QStringList{u"All"_s,          u"label"_s,         u"Documents"_s,
                                                               u"Images"_s,       u"Audios"_s,        u"Videos"_s,
                                                               u"Codes"_s,        u"PlainFiles"_s,    u"SystemFiles"_s,
                                                               u"line_5"_s,       u"Executables"_s,   u"pushButton"_s,
                                                               u"pushButton_2"_s, u"pushButton_3"_s,  u"pushButton_4"_s,
                                                               u"pushButton_5"_s, u"advanceConfig"_s, u"pushButton_6"_s,
                                                               u"Shortcuts"_s,    u"pushButton_7"_s};
}

void TestForm::stacking()
{
    QFETCH(QString, parent);
    QFETCH(QStringList, bottomToTop);

    // A widget's children are kept in stacking order, lowest first.
    QStringList children;
    for (const QObject *child : driver->widget(parent.toStdString())->children()) {
        if (child->isWidgetType())
            children.append(child->objectName());
    }
    QCOMPARE(children, bottomToTop);
}

void TestForm::coveredByTitleBlock()
{
    auto *central = driver->widget("centralwidget");
    auto *titleBlock = driver->widget("frame_2");
    for (const char *hidden : {"line_3", "githubLink_5"}) {
        const QWidget *widget = driver->widget(hidden);
        const QRect area(widget->mapTo(central, QPoint(0, 0)), widget->size());
        const QRect visible = area.intersected(central->rect()).intersected(QRect(0, 0, 900, 41));
        QVERIFY2(titleBlock->geometry().contains(visible), hidden);
        QVERIFY(titleBlock->isAncestorOf(central->childAt(visible.center())) ||
                central->childAt(visible.center()) == titleBlock);
    }
    // The other "Linux Support" button shows.
    const QWidget *shown = driver->widget("githubLink_4");
    QCOMPARE(central->childAt(shown->mapTo(central, shown->rect().center())), shown);
}

void TestForm::window()
{
    MainWindow &window = driver->window();
    QCOMPARE(window.objectName(), u"MainWindow"_s);
    QCOMPARE(window.windowTitle(), u"Quillmar"_s);
    QCOMPARE(window.size(), QSize(900, 600));
    QCOMPARE(window.minimumSize(), QSize(900, 600));
    QCOMPARE(window.maximumSize(), QSize(900, 600));
    window.resize(1200, 800);
    QCOMPARE(window.size(), QSize(900, 600));
    QCOMPARE(window.windowModality(), Qt::NonModal);
    QVERIFY(window.isEnabled());
    QCOMPARE(window.cursor().shape(), Qt::PointingHandCursor);
    // The program's icon, not one of the window's own, which would hide it from the window and its boxes.
    QPixmap marker(16, 16);
    marker.fill(Qt::red);
    const QIcon programIcon(marker);
    QApplication::setWindowIcon(programIcon);
    QCOMPARE(window.windowIcon().cacheKey(), programIcon.cacheKey());
    QCOMPARE(window.centralWidget(), driver->widget("centralwidget"));
    QCOMPARE(window.statusBar(), driver->widget<QStatusBar>("statusbar"));
    QVERIFY(window.statusBar()->styleSheet().isEmpty());
}

void TestForm::startState()
{
    const auto *field = driver->widget<QLineEdit>("directoryLineEdit");
    QVERIFY(field->text().isEmpty());
    QCOMPARE(field->placeholderText(), u"Enter the directory you want to sort"_s);

    auto *pane = driver->widget<QPlainTextEdit>("outputTextEdit");
    QVERIFY(pane->isReadOnly());
    QVERIFY(pane->toPlainText().isEmpty());
    pane->setFocus();
    QTest::keyClicks(pane, u"typed"_s);
    QVERIFY(pane->toPlainText().isEmpty());

    QVERIFY(driver->window().statusBar()->currentMessage().isEmpty());
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
