// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowdriver.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;

int processFinishedCount(const QString &line)
{
    static const QRegularExpression pattern(uR"(^Process Finished in \d+\.\d\d seconds with (\d+) file\(s\)\.$)"_s);
    const QRegularExpressionMatch match = pattern.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

WindowDriver::WindowDriver() : m_window(std::make_unique<MainWindow>())
{
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the window was not exposed");
}

void WindowDriver::failMissing(const char *className, std::string_view objectName)
{
    // A fatal message fails the running test function with this text before the test binary ends.
    qFatal("the window has no %s named \"%.*s\"", className, int(objectName.size()), objectName.data());
}

void WindowDriver::typePath(const QString &path)
{
    auto *field = widget<QLineEdit>("directoryLineEdit");
    field->clear();
    QTest::keyClicks(field, path);
}

void WindowDriver::clickBox(std::string_view objectName)
{
    auto *box = widget<QCheckBox>(objectName);
    // The indicator sits at the left edge; the middle of a wide box can lie beyond its short label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void WindowDriver::setBox(std::string_view objectName, bool checked)
{
    if (widget<QCheckBox>(objectName)->isChecked() != checked)
        clickBox(objectName);
}

void WindowDriver::clickButton(std::string_view objectName)
{
    QTest::mouseClick(widget<QPushButton>(objectName), Qt::LeftButton);
}

QList<ModalAnswerer::Box> WindowDriver::start(QList<QMessageBox::StandardButton> answers)
{
    ModalAnswerer answerer(std::move(answers));
    clickButton("sortButton");
    return answerer.boxes();
}

QList<ModalAnswerer::Box> WindowDriver::sortAll(const QString &path)
{
    typePath(path);
    setBox("All", false);
    return start({QMessageBox::Yes});
}

QStringList WindowDriver::paneLines() const
{
    const QString text = widget<QPlainTextEdit>("outputTextEdit")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString WindowDriver::lastLineInView() const
{
    const auto *pane = widget<QPlainTextEdit>("outputTextEdit");
    const QRect view = pane->viewport()->rect();
    // Asks the pane what lies at the bottom of its viewport, then walks up to the first line it shows whole.
    for (QTextBlock block = pane->cursorForPosition(view.bottomLeft()).block(); block.isValid();
         block = block.previous()) {
        QTextCursor start(block);
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect first = pane->cursorRect(start);
        const QRect last = pane->cursorRect(end);
        if (view.contains(first) && view.contains(last))
            return block.text();
        if (first.top() < view.top())
            break;
    }
    return {};
}
