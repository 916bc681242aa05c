#pragma once

#include <QString>

#include <exception>
#include <string_view>

class QPlainTextEdit;

// The lines of one run, each a paragraph of its own and in the order they happen, shown in the pane when the run
// ends: filling the pane line by line costs more than the moves. Names appear as shownName writes them.
class RunLog
{
public:
    void line(const QString &line);
    void moved(std::string_view from, std::string_view to);
    // The one line for a file that stays where it was, whatever step of its move failed.
    void failed(std::string_view path, const std::exception &error);
    void unreadable(std::string_view folder, const std::exception &error);
    // A placeholder that a stopped run left for another file.
    void strayPlaceholder(std::string_view path);

    // Replaces what the pane shows with the lines and shows their end; the log is empty afterwards.
    void show(QPlainTextEdit *pane);

private:
    QString m_text;
};
