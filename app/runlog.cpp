#include "app/runlog.h"

#include "app/panetext.h"
#include "app/shownname.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString shownError(const std::exception &error)
{
    return shownName(error.what());
}

} // namespace

void RunLog::line(const QString &line)
{
    if (!m_text.isEmpty())
        m_text += u'\n';
    m_text += line;
}

void RunLog::moved(std::string_view from, std::string_view to)
{
    line(tr("Moved: %1 -> %2").arg(shownName(from), shownName(to)));
}

void RunLog::failed(std::string_view path, const std::exception &error)
{
    line(tr("Error moving file %1: %2").arg(shownName(path), shownError(error)));
}

void RunLog::unreadable(std::string_view folder, const std::exception &error)
{
    line(tr("Error reading directory %1: %2").arg(shownName(folder), shownError(error)));
}

void RunLog::strayPlaceholder(std::string_view path)
{
    line(
        tr("Found a placeholder that an interrupted move of another file left; it holds no data and can be deleted: %1")
            .arg(shownName(path)));
}

void RunLog::show(QPlainTextEdit *pane)
{
    fillPane(pane, std::exchange(m_text, {}));
}
