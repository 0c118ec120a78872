/*
 * Redirects settings to a temporary folder through environment variables, and reads and writes the
 * store file there. The variables are process-wide, so the latest use() decides the folder.
 */
#include "support/configfolder.h"

#include "support/filebytes.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>

ConfigFolder::ConfigFolder()
{
    use();
}

void ConfigFolder::use() const
{
    const QByteArray folder = QFile::encodeName(m_folder.path());
    qputenv("XDG_CONFIG_HOME", folder);
    qputenv("HOME", folder);
}

QString ConfigFolder::storeFile() const
{
    return m_folder.path() + QStringLiteral("/Kavrel/Pupix2.reg");
}

bool ConfigFolder::writeStore(const QByteArray &content) const
{
    return putFileBytes(storeFile(), content);
}

QByteArray ConfigFolder::storeText() const
{
    // A file that cannot be opened gives the same empty result as an empty one.
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
