// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "busywindow.h"
#include "contrast.h"
#include "currentfolder.h"
#include "fixture.h"
#include "lighttext.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QCompleter>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>

namespace fs = std::filesystem;

using namespace Qt::Literals::StringLiterals;

namespace {

struct Reading
{
    QString text;
    double contrast = 1;
    QRgb ink = 0;
    QRgb background = 0;
};

// Draws the widget's part of its window with its text and without: the pixels that differ are the text's. The
// highest contrast among them is that of the glyphs' cores against what lies behind them; their edges blend the two.
// A button without its text would draw its icon elsewhere, so it is drawn without its icon both times.
Reading readText(QWidget &widget)
{
    QWidget *window = widget.window();
    const QRect area(widget.mapTo(window, QPoint(0, 0)), widget.size());
    const auto draw = [&] {
        return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };

    const QString text = widget.property("text").toString();
    const QVariant icon = widget.property("icon");
    if (icon.isValid())
        widget.setProperty("icon", QIcon());
    const QImage drawn = draw();
    widget.setProperty("text", QString());
    const QImage bare = draw();
    widget.setProperty("text", text);
    if (icon.isValid())
        widget.setProperty("icon", icon);

    // Read as the user reads it: a mnemonic shows as an underline, not as its marker.
    Reading reading{QString(text).remove(u'&')};
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb ink = drawn.pixel(x, y);
            const QRgb background = bare.pixel(x, y);
            if (const double ratio = contrast(ink, background); ratio > reading.contrast)
                reading = {reading.text, ratio, ink, background};
        }
    }
    return reading;
}

// The box's message, then the text of each of its buttons.
QList<Reading> readBox(QMessageBox &box)
{
    QList<Reading> readings;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() == box.text())
            readings.append(readText(*label));
    }
    for (QAbstractButton *button : box.buttons())
        readings.append(readText(*button));
    return readings;
}

// The bar's handle against its groove: the bar drawn with its handle at the start and at the end. The two pictures
// differ where the handle lay at the start; at the middle of that part the handle's own colour meets the groove's.
Reading readHandle(QScrollBar &bar)
{
    const auto draw = [&bar](int value) {
        bar.setValue(value);
        return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage atStart = draw(bar.minimum());
    const QImage atEnd = draw(bar.maximum());
    const bool vertical = bar.orientation() == Qt::Vertical;
    QRect handle;
    for (int y = 0; y < (vertical ? atStart.height() / 2 : atStart.height()); ++y) {
        for (int x = 0; x < (vertical ? atStart.width() : atStart.width() / 2); ++x) {
            if (atStart.pixel(x, y) != atEnd.pixel(x, y))
                handle |= QRect(x, y, 1, 1);
        }
    }
    const QPoint core = handle.isEmpty() ? atStart.rect().center() : handle.center();
    const QRgb ink = atStart.pixel(core);
    const QRgb groove = atEnd.pixel(core);
    return {u"the handle"_s, contrast(ink, groove), ink, groove};
}

QColor withLightnessInverted(const QColor &color)
{
    return QColor::fromHslF(color.hslHueF(), color.hslSaturationF(), 1 - color.lightnessF());
}

} // namespace

// Every text whose colour the window's dark look leaves to the desktop, read as drawn under a light desktop theme and
// under a dark one: at least 4.5:1, WCAG's AA level for text.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readable_data();
    void readable();
    void readableWhileBusy_data();
    void readableWhileBusy();
    void scrollBarsSeen_data();
    void scrollBarsSeen();

private:
    QPalette lightDesktop;
    QPalette darkDesktop;
};

void TestContrast::initTestCase()
{
    // Qt's own palette, which the application starts with here: dark text on light, as under a light desktop theme.
    lightDesktop = QApplication::palette();
    QVERIFY(lightDesktop.windowText().color().lightnessF() < lightDesktop.window().color().lightnessF());
    // From a dark button and window Qt derives the rest of a palette, light text included.
    darkDesktop = QPalette(withLightnessInverted(lightDesktop.button().color()),
                           withLightnessInverted(lightDesktop.window().color()));
    QVERIFY(darkDesktop.windowText().color().lightnessF() > darkDesktop.window().color().lightnessF());
}

void TestContrast::readable_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("typedIsCurrentDir");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    // The box whose texts are read; none: the side panel's button.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("texts");

    using B = QMessageBox::StandardButton;
    const QString confirmation = u"Are you sure you want to proceed sorting? This cannot be UNDONE."_s;
    const QString currentDir = u"Are you sure you want to continue operating with current Directory? "
                               "This can not be UNDONE."_s;
    const QString invalid = u"Invalid directory path. Please try again."_s;
    for (const auto &[name, desktop] : {std::pair{"light", lightDesktop}, std::pair{"dark", darkDesktop}}) {
        QTest::addRow("%s desktop, confirmation", name)
            << desktop << u"{dir}"_s << false << QList{B::No} << u"Confirmation"_s
            << QStringList{confirmation, u"Yes"_s, u"No"_s};
        QTest::addRow("%s desktop, current directory", name)
            << desktop << u"{dir}"_s << true << QList{B::Yes, B::No} << u"Current Directory"_s
            << QStringList{currentDir, u"Yes"_s, u"No"_s};
        QTest::addRow("%s desktop, invalid path", name)
            << desktop << u"{dir}/missing"_s << false << QList{B::Yes, B::Ok} << u"Error"_s
            << QStringList{invalid, u"OK"_s};
        QTest::addRow("%s desktop, Advance Configurations", name)
            << desktop << QString() << false << QList<B>() << QString() << QStringList{u"Advance Configurations"_s};
    }
}

void TestContrast::readable()
{
    QFETCH(QPalette, desktop);
    QFETCH(QString, typed);
    QFETCH(bool, typedIsCurrentDir);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QString, box);
    QFETCH(QStringList, texts);

    // As the program starts: the desktop's palette, then its own light text, then the window.
    QApplication::setPalette(desktop);
    useLightText();
    Fixture fixture;
    QVERIFY(fixture.isValid());
    const CurrentFolder current(typedIsCurrentDir ? fixture.path() : QDir::currentPath());
    QVERIFY(current.isSet());
    WindowDriver driver;

    QList<Reading> readings;
    if (box.isEmpty()) {
        readings.append(readText(*driver.widget("advanceConfig")));
    } else {
        driver.typePath(typed.replace(u"{dir}"_s, fixture.path()));
        ModalAnswerer answerer(answers);
        answerer.beforeAnswering([&](QMessageBox &shown) {
            if (shown.windowTitle() == box)
                readings = readBox(shown);
        });
        driver.clickButton("sortButton");
    }

    QStringList read;
    QStringList unreadable;
    for (const Reading &reading : readings) {
        const QString seen =
            u"\"%1\": %2 on %3, %4:1"_s.arg(reading.text, QColor(reading.ink).name(), QColor(reading.background).name())
                .arg(reading.contrast, 0, 'f', 2);
        qInfo("%s", qUtf8Printable(seen));
        read.append(reading.text);
        if (reading.contrast < 4.5)
            unreadable.append(seen);
    }
    QCOMPARE(read, texts);
    QVERIFY2(unreadable.isEmpty(), qUtf8Printable(unreadable.join(u"; "_s)));
}

void TestContrast::readableWhileBusy_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::newRow("light desktop") << lightDesktop;
    QTest::newRow("dark desktop") << darkDesktop;
}

// During a run the controls are drawn as disabled, dimmed, and still read at 4.5:1 at least.
void TestContrast::readableWhileBusy()
{
    QFETCH(QPalette, desktop);
    QApplication::setPalette(desktop);
    useLightText();
    WindowDriver driver;
    driver.typePath(u"/home/u/Downloads"_s);
    const QList<QWidget *> read = {driver.widget("directoryLineEdit"), driver.widget("sortButton"),
                                   driver.widget("Documents"), driver.widget("githubLink")};
    QList<Reading> enabled;
    for (QWidget *control : read)
        enabled.append(readText(*control));

    const BusyWindow busy(driver.window(), {driver.widget("directoryLineEdit"), driver.widget("sortButton"),
                                            driver.widget("frame"), driver.widget("frame_3")});
    QStringList unreadable;
    for (qsizetype i = 0; i < read.size(); ++i) {
        QVERIFY(!read[i]->isEnabled());
        const Reading dimmed = readText(*read[i]);
        const QString seen =
            u"\"%1\": %2 on %3, %4:1"_s.arg(dimmed.text, QColor(dimmed.ink).name(), QColor(dimmed.background).name())
                .arg(dimmed.contrast, 0, 'f', 2);
        qInfo("%s", qUtf8Printable(seen));
        // Drawn apart from its enabled self.
        QVERIFY2(dimmed.contrast < enabled[i].contrast - 1, qUtf8Printable(seen));
        if (dimmed.contrast < 4.5)
            unreadable.append(seen);
    }
    QVERIFY2(unreadable.isEmpty(), qUtf8Printable(unreadable.join(u"; "_s)));
}

void TestContrast::scrollBarsSeen_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<bool>("ofTheList");
    for (const auto &[name, desktop] : {std::pair{"light", lightDesktop}, std::pair{"dark", darkDesktop}}) {
        QTest::addRow("%s desktop, the log pane", name) << desktop << false;
        QTest::addRow("%s desktop, the list of folders", name) << desktop << true;
    }
}

// The scroll bars of the pane and of the path field's list, full enough to scroll: their handle at least 3:1 against
// the groove, WCAG's AA level for the parts of a control, whatever the desktop's palette.
void TestContrast::scrollBarsSeen()
{
    QFETCH(QPalette, desktop);
    QFETCH(bool, ofTheList);

    QApplication::setPalette(desktop);
    useLightText();
    Fixture fixture;
    QVERIFY(fixture.isValid());
    WindowDriver driver;
    QScrollBar *bar = nullptr;
    if (ofTheList) {
        for (int folder = 0; folder < 12; ++folder)
            fs::create_directory(fixture.dir() / ("Folder" + std::to_string(100 + folder)));
        driver.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&driver.window()));
        for (const QChar character : QString(fixture.path() + u'/'))
            QTest::keyClick(driver.window().windowHandle(), character.toLatin1());
        QAbstractItemView *list = driver.widget("directoryLineEdit")->findChild<QCompleter *>()->popup();
        QTRY_VERIFY(list->isVisible());
        bar = list->verticalScrollBar();
    } else {
        auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
        QStringList lines;
        for (int line = 0; line < 200; ++line)
            lines.append(u"Moved: a line of the log"_s);
        pane->setPlainText(lines.join(u'\n'));
        bar = pane->verticalScrollBar();
    }
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > bar->minimum());

    const Reading reading = readHandle(*bar);
    const QString seen = u"%1 on %2, %3:1"_s.arg(QColor(reading.ink).name(), QColor(reading.background).name())
                             .arg(reading.contrast, 0, 'f', 2);
    qInfo("the handle: %s", qUtf8Printable(seen));
    QVERIFY2(reading.contrast >= 3, qUtf8Printable(seen));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
