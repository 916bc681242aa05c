#pragma once

#include <QString>

class QPlainTextEdit;

// Replaces what the pane shows with the run's text, as plain text, and shows its end. Takes the text, so that a long
// log never exists twice.
void fillPane(QPlainTextEdit *pane, QString &&text);
