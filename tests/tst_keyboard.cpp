// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contrast.h"
#include "currentfolder.h"
#include "fixture.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The keyboard's focus in the window, as a desktop gives it to a window that opens, or back once a box has closed.
void activate(MainWindow &window)
{
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the window did not become active");
}

std::unique_ptr<WindowDriver> activeWindow()
{
    auto driver = std::make_unique<WindowDriver>();
    activate(driver->window());
    return driver;
}

// A key as the keyboard sends it: to whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QString focusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"(nothing)"_s;
}

// Presses Tab until the control has the focus, a round at most.
void tabTo(const QString &control)
{
    for (int presses = 0; focusedName() != control && presses < 20; ++presses)
        press(Qt::Key_Tab);
}

// The window as drawn, in its own pixels.
QImage drawn(MainWindow &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How much the picture changed just outside each side of the control, at the middle of the side: the lowest of the
// four contrasts between the two pictures there, each the highest over the first four pixels outside the side. A box
// shows its indicator and label, narrower than its row.
double changeAroundControl(const QImage &before, const QImage &after, const QWidget &control, const QWidget &window)
{
    QRect area(control.mapTo(&window, QPoint(0, 0)), control.size());
    if (qobject_cast<const QCheckBox *>(&control))
        area.setWidth(std::min(area.width(), control.sizeHint().width()));
    const QPoint middle = area.center();
    struct Side
    {
        QPoint edge;
        QPoint outward;
    };
    const Side sides[] = {{{middle.x(), area.top()}, {0, -1}},
                          {{middle.x(), area.bottom()}, {0, 1}},
                          {{area.left(), middle.y()}, {-1, 0}},
                          {{area.right(), middle.y()}, {1, 0}}};
    double lowest = 1e9;
    for (const Side &side : sides) {
        double highest = 1;
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = side.edge + side.outward * step;
            if (before.rect().contains(at))
                highest = std::max(highest, contrast(before.pixel(at), after.pixel(at)));
        }
        lowest = std::min(lowest, highest);
    }
    return lowest;
}

// What one key did to the Confirmation box: its buttons from left to right, the one with the focus, and the answer,
// NoButton where the key left the box open.
struct KeyedConfirmation
{
    QString buttons;
    QString focused;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

// Enter in the path field asks for confirmation; once the box shows, the key goes to whatever has the focus there.
KeyedConfirmation confirmByKey(QKeyCombination key)
{
    KeyedConfirmation seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box shows before it has the keyboard; a key sent in between goes to the main window.
        if (!box || !box->isVisible() || !QApplication::focusWidget() || QApplication::focusWidget()->window() != box)
            return;
        poll.stop();
        QList<QAbstractButton *> buttons = box->buttons();
        std::ranges::sort(buttons, {},
                          [box](const QAbstractButton *button) { return button->mapTo(box, QPoint()).x(); });
        QStringList texts;
        for (const QAbstractButton *button : buttons)
            texts.append(button->text());
        seen.buttons = texts.join(u" | "_s);
        if (const auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
            seen.focused = focused->text();
        press(key.key(), key.keyboardModifiers());
        // A shortcut shows its button pressed for a moment before it clicks.
        if (QTest::qWaitFor([box] { return !box->isVisible(); }, 1000))
            seen.answer = box->standardButton(box->clickedButton());
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    press(Qt::Key_Return);
    return seen;
}

} // namespace

// The window used with the keyboard alone.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabOrder_data();
    void tabOrder();
    void visibleFocus_data();
    void visibleFocus();
    void noMarkUnderTheMouse();
    void enterAsks_data();
    void enterAsks();
    void enterSorts();
    void heldEnterAsksOnce();
    void heldKeyAnswersNoSecondBox();
    void confirmationKeys_data();
    void confirmationKeys();
    void paneByKeyboard_data();
    void paneByKeyboard();
};

void TestKeyboard::tabOrder_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("focused");

    QTest::newRow("first focus") << Qt::Key_Tab << 0 << u"directoryLineEdit"_s;
    const QStringList forward = {
        u"sortButton"_s,  u"outputTextEdit"_s, u"All"_s,        u"Documents"_s,   u"Images"_s,
        u"Audios"_s,      u"Videos"_s,         u"Codes"_s,      u"PlainFiles"_s,  u"SystemFiles"_s,
        u"Executables"_s, u"Shortcuts"_s,      u"githubLink"_s, u"update_link"_s, u"directoryLineEdit"_s};
    for (int presses = 1; presses <= forward.size(); ++presses)
        QTest::addRow("Tab x%d", presses) << Qt::Key_Tab << presses << forward[presses - 1];
    QTest::newRow("Shift+Tab x1") << Qt::Key_Backtab << 1 << u"update_link"_s;
    QTest::newRow("Shift+Tab x2") << Qt::Key_Backtab << 2 << u"githubLink"_s;
    QTest::newRow("Shift+Tab x3") << Qt::Key_Backtab << 3 << u"Shortcuts"_s;
    QTest::newRow("Shift+Tab x13") << Qt::Key_Backtab << 13 << u"outputTextEdit"_s;
}

void TestKeyboard::tabOrder()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, presses);
    QFETCH(QString, focused);

    const auto driver = activeWindow();
    for (int press = 0; press < presses; ++press)
        ::press(key);
    QCOMPARE(focusedName(), focused);
}

void TestKeyboard::visibleFocus_data()
{
    QTest::addColumn<QString>("control");

    for (const QString &control :
         {u"directoryLineEdit"_s, u"sortButton"_s, u"outputTextEdit"_s, u"All"_s, u"Documents"_s, u"Images"_s,
          u"Audios"_s, u"Videos"_s, u"Codes"_s, u"PlainFiles"_s, u"SystemFiles"_s, u"Executables"_s, u"Shortcuts"_s,
          u"githubLink"_s, u"update_link"_s})
        QTest::newRow(qPrintable(control)) << control;
}

// Each control that Tab reaches is marked all around, at 3:1 at least against what the same pixels showed before the
// keyboard moved the focus.
void TestKeyboard::visibleFocus()
{
    QFETCH(QString, control);

    const auto driver = activeWindow();
    MainWindow &window = driver->window();
    const QImage before = drawn(window);
    // From the last stop, so that the first press of Tab reaches the path field by the keyboard too.
    press(Qt::Key_Backtab);
    tabTo(control);
    QCOMPARE(focusedName(), control);

    const double change = changeAroundControl(before, drawn(window), *driver->widget(control.toStdString()), window);
    QVERIFY2(change >= 3, qPrintable(u"the mark changes its pixels at %1:1"_s.arg(change, 0, 'f', 2)));
}

// A user who only clicks sees the window as before: focus moved by the mouse draws no mark.
void TestKeyboard::noMarkUnderTheMouse()
{
    const auto driver = activeWindow();
    MainWindow &window = driver->window();
    const QImage before = drawn(window);
    const auto clickAndLook = [&](const char *control) {
        auto *widget = driver->widget(control);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
        activate(window);
        QCOMPARE(focusedName(), QString::fromLatin1(control));
        QCOMPARE(changeAroundControl(before, drawn(window), *widget, window), 1.0);
    };

    clickAndLook("directoryLineEdit");
    clickAndLook("outputTextEdit");
    clickAndLook("All");
    driver->clickBox("All");
    ModalAnswerer answerer({QMessageBox::No});
    clickAndLook("sortButton");
    QCOMPARE(answerer.boxes().size(), 1);
}

void TestKeyboard::enterAsks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asks");

    QTest::newRow("Return in the path field")
        << u"directoryLineEdit"_s << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter in the path field")
        << u"directoryLineEdit"_s << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Return on Start") << u"sortButton"_s << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Space on Start") << u"sortButton"_s << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Return in the path field")
        << u"directoryLineEdit"_s << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Return in the pane") << u"outputTextEdit"_s << Qt::Key_Return << Qt::KeyboardModifiers() << false;
    QTest::newRow("Return on a box") << u"All"_s << Qt::Key_Return << Qt::KeyboardModifiers() << false;
}

// Enter where it starts a run asks exactly what a click on Start asks; elsewhere it asks nothing.
void TestKeyboard::enterAsks()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, asks);

    const auto driver = activeWindow();
    driver->widget(control.toStdString())->setFocus(Qt::TabFocusReason);
    QList<ModalAnswerer::Box> boxes;
    {
        ModalAnswerer answerer({QMessageBox::No});
        press(key, modifiers);
        boxes = answerer.boxes();
    }

    QCOMPARE(boxes.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(boxes.first().title, u"Confirmation"_s);
        QCOMPARE(boxes.first().text, u"Are you sure you want to proceed sorting? This cannot be UNDONE."_s);
        QCOMPARE(boxes.first().buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QVERIFY(driver->paneLines().isEmpty());
}

// Typed, confirmed and sorted without the mouse: the path, Enter, then Yes.
void TestKeyboard::enterSorts()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "a report");

    const auto driver = activeWindow();
    driver->setBox("All", false);
    driver->widget("directoryLineEdit")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), fixture.path());
    QList<ModalAnswerer::Box> boxes;
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        press(Qt::Key_Return);
        boxes = answerer.boxes();
    }

    QCOMPARE(boxes.size(), 1);
    QVERIFY(!fixture.isFile("report.pdf"));
    QCOMPARE(fixture.read("Documents/Pdf/report.pdf"), "a report");
    const QStringList lines = driver->paneLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1],
             u"Moved: "_s + fixture.pathOf("report.pdf") + u" -> "_s + fixture.pathOf("Documents/Pdf/report.pdf"));
}

// Held down, Enter asks once, when it comes up; the key that answers the box comes up in the path field afterwards,
// and starts nothing more.
void TestKeyboard::heldEnterAsksOnce()
{
    const auto driver = activeWindow();
    auto *field = driver->widget("directoryLineEdit");
    ModalAnswerer answerer({QMessageBox::No});
    const auto send = [field](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, u"\r"_s, autoRepeat);
        QApplication::sendEvent(field, &event);
        QCoreApplication::processEvents();
    };

    send(QEvent::KeyPress, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    QCOMPARE(answerer.boxes().size(), 0);
    send(QEvent::KeyRelease, false);
    QCOMPARE(answerer.boxes().size(), 1);
    send(QEvent::KeyRelease, false);
    QCOMPARE(answerer.boxes().size(), 1);
}

// Enter held in the confirmation answers it once: its repeats do not also answer the question about the current
// directory that comes next.
void TestKeyboard::heldKeyAnswersNoSecondBox()
{
    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "a report");
    const CurrentFolder current(fixture.path());
    const auto driver = activeWindow();
    driver->typePath(fixture.path());
    driver->setBox("All", false);
    bool secondStayedOpen = false;
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    answerer.beforeAnswering([&](QMessageBox &box) {
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s, true);
        QApplication::sendEvent(focused, &repeat);
        if (box.windowTitle() == u"Current Directory"_s)
            secondStayedOpen = box.isVisible();
    });
    driver->clickButton("sortButton");

    QCOMPARE(answerer.boxes().size(), 2);
    QVERIFY(secondStayedOpen);
    QCOMPARE(fixture.read("report.pdf"), "a report");
}

void TestKeyboard::confirmationKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    // Where no desktop names a theme, as on Qt's offscreen platform, Yes comes first with the focus. Under GNOME and
    // the desktops built like it, Qt's gtk3 theme puts No first with the focus, the safe answer; CTest runs these
    // under that theme too.
    const bool gtk3 = qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == u"gtk3"_s;
    const QString buttons = gtk3 ? u"&No | &Yes"_s : u"&Yes | &No"_s;
    const QString focused = gtk3 ? u"&No"_s : u"&Yes"_s;
    const auto byFocus = gtk3 ? QMessageBox::No : QMessageBox::Yes;
    QTest::newRow("Return") << QKeyCombination(Qt::Key_Return) << buttons << focused << byFocus;
    QTest::newRow("keypad Enter") << (Qt::KeypadModifier | Qt::Key_Enter) << buttons << focused << byFocus;
    QTest::newRow("Space") << QKeyCombination(Qt::Key_Space) << buttons << focused << byFocus;
    QTest::newRow("Alt+Y") << (Qt::ALT | Qt::Key_Y) << buttons << focused << QMessageBox::Yes;
    QTest::newRow("Alt+N") << (Qt::ALT | Qt::Key_N) << buttons << focused << QMessageBox::No;
    QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape) << buttons << focused << QMessageBox::No;
}

// Each key that answers the Confirmation box answers what the manual page says, and only Yes moves anything.
void TestKeyboard::confirmationKeys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, buttons);
    QFETCH(QString, focused);
    QFETCH(QMessageBox::StandardButton, answer);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "a report");
    const auto driver = activeWindow();
    driver->typePath(fixture.path());
    driver->setBox("All", false);
    driver->widget("directoryLineEdit")->setFocus(Qt::TabFocusReason);

    const KeyedConfirmation seen = confirmByKey(key);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.focused, focused);
    QCOMPARE(seen.answer, answer);
    QCOMPARE(fixture.isFile("report.pdf"), answer == QMessageBox::No);
}

void TestKeyboard::paneByKeyboard_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    // A regular expression for the whole of what is copied; <folder> stands for the sorted folder.
    QTest::addColumn<QString>("copied");

    QTest::newRow("the first line, from the top")
        << QList<QKeyCombination>{Qt::Key_Home, Qt::SHIFT | Qt::Key_End} << u"Result Summary: "_s;
    QTest::newRow("a word, with the arrows") << QList<QKeyCombination>{Qt::CTRL | Qt::Key_Home, Qt::Key_Down,
                                                                       Qt::Key_Up, Qt::CTRL | Qt::SHIFT | Qt::Key_Right}
                                             << u"Result "_s;
    QTest::newRow("the closing line, from the end")
        << QList<QKeyCombination>{Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::SHIFT | Qt::Key_Home}
        << uR"(Process Finished in \d+\.\d\d seconds with 1 file\(s\)\.)"_s;
    QTest::newRow("everything")
        << QList<QKeyCombination>{Qt::CTRL | Qt::Key_A}
        << uR"(Result Summary: \nMoved: <folder>/report\.pdf -> <folder>/Documents/Pdf/report\.pdf\n)"
           uR"(Process Finished in \d+\.\d\d seconds with 1 file\(s\)\.)"_s;
}

// After a run the pane is read with the caret: moved through, selected and copied, while nothing can be typed in.
void TestKeyboard::paneByKeyboard()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, copied);

    Fixture fixture;
    QVERIFY(fixture.isValid());
    fixture.write("report.pdf", "a report");
    const auto driver = activeWindow();
    driver->sortAll(fixture.path());
    const QString log = driver->widget<QPlainTextEdit>("outputTextEdit")->toPlainText();
    activate(driver->window());

    tabTo(u"outputTextEdit"_s);
    QCOMPARE(focusedName(), u"outputTextEdit"_s);
    QApplication::clipboard()->clear();
    for (const QKeyCombination key : keys)
        press(key.key(), key.keyboardModifiers());
    press(Qt::Key_C, Qt::ControlModifier);
    const QRegularExpression expected(
        QRegularExpression::anchoredPattern(copied.replace(u"<folder>"_s, QRegularExpression::escape(fixture.path()))));
    QVERIFY2(expected.match(QApplication::clipboard()->text()).hasMatch(),
             qPrintable(QApplication::clipboard()->text()));

    press(Qt::Key_A);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    QCOMPARE(driver->widget<QPlainTextEdit>("outputTextEdit")->toPlainText(), log);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
