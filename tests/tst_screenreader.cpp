// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface *readerView(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every object a screen reader finds under the interface, depth first.
void collect(QAccessibleInterface *interface, QList<QAccessibleInterface *> &found)
{
    for (int child = 0; child < interface->childCount(); ++child) {
        if (QAccessibleInterface *descendant = interface->child(child)) {
            found.append(descendant);
            collect(descendant, found);
        }
    }
}

} // namespace

// The window as a screen reader presents it, through Qt's accessibility interface.
class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void focusableNamedInWords();

private:
    std::unique_ptr<WindowDriver> driver;
};

void TestScreenReader::initTestCase()
{
    driver = std::make_unique<WindowDriver>();
}

void TestScreenReader::controls_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<bool>("shown");

    QTest::newRow("window") << u"MainWindow"_s << QAccessible::Window << u"Quillmar"_s << false << true;
    QTest::newRow("title") << u"logo_pic"_s << QAccessible::StaticText << u"Quillmar"_s << false << true;
    QTest::newRow("path field") << u"directoryLineEdit"_s << QAccessible::EditableText << u"Directory to sort"_s << true
                                << true;
    QTest::newRow("Start") << u"sortButton"_s << QAccessible::Button << u"Start Sort"_s << true << true;
    QTest::newRow("pane") << u"outputTextEdit"_s << QAccessible::EditableText << u"Result Summary"_s << true << true;
    QTest::newRow("heading") << u"label"_s << QAccessible::StaticText << u"Exceptions"_s << false << true;
    const QList<std::pair<QString, QString>> boxes = {{u"All"_s, u"All"_s},
                                                      {u"Documents"_s, u"Documents"_s},
                                                      {u"Images"_s, u"Images"_s},
                                                      {u"Audios"_s, u"Audios"_s},
                                                      {u"Videos"_s, u"Videos"_s},
                                                      {u"Codes"_s, u"Codes"_s},
                                                      {u"PlainFiles"_s, u"Plain Files"_s},
                                                      {u"SystemFiles"_s, u"System Files"_s},
                                                      {u"Executables"_s, u"Executables"_s},
                                                      {u"Shortcuts"_s, u"Shortcuts"_s}};
    for (const auto &[object, text] : boxes)
        QTest::addRow("box %s", qPrintable(object)) << object << QAccessible::CheckBox << text << true << true;
    QTest::newRow("Github") << u"githubLink"_s << QAccessible::Button << u"Github"_s << true << true;
    QTest::newRow("Update") << u"update_link"_s << QAccessible::Button << u"Update"_s << true << true;
    // The buttons that do nothing are read, but not offered as a place for the focus.
    QTest::newRow("Documentation") << u"documentation_link"_s << QAccessible::Button << u"Documentation"_s << false
                                   << true;
    QTest::newRow("Linux Support") << u"githubLink_4"_s << QAccessible::Button << u"Linux Support"_s << false << true;
    QTest::newRow("Advance Configurations")
        << u"advanceConfig"_s << QAccessible::Button << u"Advance Configurations"_s << false << true;
    const QList<std::pair<QString, QString>> helps = {{u"pushButton_6"_s, u"Help on Exceptions"_s},
                                                      {u"pushButton"_s, u"Help on All"_s},
                                                      {u"pushButton_2"_s, u"Help on Codes"_s},
                                                      {u"pushButton_3"_s, u"Help on System Files"_s},
                                                      {u"pushButton_4"_s, u"Help on Executables"_s},
                                                      {u"pushButton_7"_s, u"Help on Shortcuts"_s},
                                                      {u"pushButton_5"_s, u"Help on Advance Configurations"_s}};
    for (const auto &[object, name] : helps)
        QTest::addRow("? %s", qPrintable(object)) << object << QAccessible::Button << name << false << true;
    // The second "Linux Support", under the title block, is not offered at all.
    QTest::newRow("hidden Linux Support")
        << u"githubLink_5"_s << QAccessible::Button << u"Linux Support"_s << false << false;
}

void TestScreenReader::controls()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(bool, shown);

    QObject *target = object == u"MainWindow"_s ? &driver->window() : driver->window().findChild<QObject *>(object);
    QVERIFY(target);
    QAccessibleInterface *interface = readerView(target);
    QVERIFY(interface && interface->isValid());
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QCOMPARE(bool(interface->state().focusable), focusable);
    QCOMPARE(!interface->state().invisible, shown);
}

// What a screen reader offers for the focus, it names with words: no symbol, no word cut short by one, nothing empty.
void TestScreenReader::focusableNamedInWords()
{
    static const QRegularExpression words(u"^[A-Z][a-z]+( [A-Za-z][a-z]+)*$"_s);
    QList<QAccessibleInterface *> found;
    collect(readerView(&driver->window()), found);
    int focusable = 0;
    for (QAccessibleInterface *interface : std::as_const(found)) {
        if (!interface->state().focusable || interface->state().invisible)
            continue;
        ++focusable;
        const QString name = interface->text(QAccessible::Name);
        QVERIFY2(words.match(name).hasMatch(),
                 qPrintable(u"%1 is read \"%2\""_s.arg(interface->object()->objectName(), name)));
    }
    // The fifteen Tab stops.
    QCOMPARE(focusable, 15);
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
