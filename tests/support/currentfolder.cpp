#include "currentfolder.h"

#include <QDir>

CurrentFolder::CurrentFolder(const QString &path) : m_previous(QDir::currentPath()), m_set(QDir::setCurrent(path)) {}

CurrentFolder::~CurrentFolder()
{
    QDir::setCurrent(m_previous);
}
