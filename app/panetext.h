#pragma once

#include <QString>

#include <exception>
#include <string>

class QPlainTextEdit;

// The pane's text is built during a run and shown when it ends, each line a paragraph of its own.
inline void appendLine(QString &text, const QString &line)
{
    text += u'\n';
    text += line;
}

// The one line for a file that stays where it was, whatever step of its move failed.
QString moveErrorLine(const std::string &filepath, const std::exception &error);

// Replaces what the pane shows with the run's text, as plain text, and shows its end. Takes the text, so that a long
// log never exists twice.
void fillPane(QPlainTextEdit *pane, QString &&text);
