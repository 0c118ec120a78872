#include "pointer/privatefolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool ownFolder(const QString &path, mode_t forbidden)
{
    struct stat info;
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & forbidden) == 0;
}
} // namespace

bool isOwnUnsharedFolder(const QString &path)
{
    return ownFolder(path, S_IWGRP | S_IWOTH);
}

QString privateRuntimeFolder(const QString &runtime)
{
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime) || !isOwnUnsharedFolder(runtime))
        return {};
    const QString folder = QDir(runtime).filePath(QStringLiteral("pupix2"));
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return ownFolder(folder, S_IRWXG | S_IRWXO) ? folder : QString();
}

bool writeNewFile(const QString &path, const QByteArray &content)
{
    const int fd = open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n =
            write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool closed = close(fd) == 0;
    if (written == content.size() && closed)
        return true;
    unlink(QFile::encodeName(path).constData());
    return false;
}

bool removeOwnFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || info.st_uid != getuid())
        return false;
    return unlink(name.constData()) == 0 || errno == ENOENT;
}
