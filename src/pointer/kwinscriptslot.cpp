#include "pointer/kwinscriptslot.h"

#include "pointer/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// More copies than this under one desktop are a mistake, not a use.
constexpr int slotLimit = 16;

QString lockPath(const QString &folder, int index)
{
    return QDir(folder).filePath(KWinScriptSlot::scriptName(index) + QStringLiteral(".lock"));
}
} // namespace

KWinScriptSlot::KWinScriptSlot(QString folder, int index, int fd)
    : m_folder(std::move(folder)), m_index(index), m_fd(fd)
{
}

// The source gives up its descriptor and becomes not held, so only one object ever closes it.
KWinScriptSlot::KWinScriptSlot(KWinScriptSlot &&other) noexcept
    : m_folder(std::move(other.m_folder)), m_index(other.m_index),
      m_fd(std::exchange(other.m_fd, -1))
{
}

KWinScriptSlot &KWinScriptSlot::operator=(KWinScriptSlot &&other) noexcept
{
    if (this != &other) {
        // The old claim must be closed before its descriptor is overwritten, or the lock would
        // stay until the process ends.
        if (m_fd >= 0)
            close(m_fd);
        m_folder = std::move(other.m_folder);
        m_index = other.m_index;
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

KWinScriptSlot::~KWinScriptSlot()
{
    // The lock file stays: removing it would race with a copy taking it.
    if (m_fd >= 0)
        close(m_fd);
}

QString KWinScriptSlot::scriptName(int index)
{
    // For user 1000, index 0 gives pupix2-pointer-1000 and index 2 gives pupix2-pointer-1000-2.
    const QString name = QStringLiteral("pupix2-pointer-%1").arg(getuid());
    return index == 0 ? name : QStringLiteral("%1-%2").arg(name).arg(index);
}

QString KWinScriptSlot::scriptPath() const
{
    return QDir(m_folder).filePath(scriptName() + QStringLiteral(".js"));
}

bool KWinScriptSlot::writeScript(const QByteArray &script) const
{
    return held() && removeOwnFile(scriptPath()) && writeNewFile(scriptPath(), script);
}

void KWinScriptSlot::removeScript() const
{
    if (held())
        removeOwnFile(scriptPath());
}

KWinScriptSlot KWinScriptSlot::tryTake(const QString &folder, int index)
{
    // flock, not fcntl locks: these exclude each other within one process too.
    // The lock file is kept for later copies, so it cannot be made exclusively;
    // what stands at its name must be our own regular file.
    const int fd = open(QFile::encodeName(lockPath(folder, index)).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return {};
    }
    return KWinScriptSlot(folder, index, fd);
}

KWinScriptSlot KWinScriptSlot::takeFree(const QString &folder)
{
    if (!isOwnUnsharedFolder(folder))
        return {};
    for (int index = 0; index < slotLimit; ++index) {
        KWinScriptSlot slot = tryTake(folder, index);
        if (slot.held())
            return slot;
    }
    return {};
}

std::vector<KWinScriptSlot> KWinScriptSlot::takeAbandoned(const QString &folder)
{
    const QRegularExpression pattern(
        QStringLiteral("^%1(?:-(\\d+))?\\.js$").arg(QRegularExpression::escape(scriptName(0))));
    std::vector<KWinScriptSlot> abandoned;
    if (!isOwnUnsharedFolder(folder))
        return abandoned;
    const QStringList files = QDir(folder).entryList({scriptName(0) + QStringLiteral("*.js")},
                                                     QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString &file : files) {
        const auto match = pattern.match(file);
        if (!match.hasMatch())
            continue;
        const int index = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
        if (index < 0 || index >= slotLimit || match.captured(1).startsWith(QLatin1Char('0')))
            continue;
        KWinScriptSlot slot = tryTake(folder, index);
        if (slot.held())
            abandoned.push_back(std::move(slot));
    }
    return abandoned;
}
