/*
 * Prefers the path beside the program; the installed path is returned without a check that it
 * exists.
 */
#include "app/programfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programFile(const QString &besideProgram, const QString &installed)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString built = programFolder.filePath(besideProgram);
    return QFileInfo::exists(built) ? built : QDir::cleanPath(programFolder.filePath(installed));
}
