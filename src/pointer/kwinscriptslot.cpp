/*
 * Claims script names through lock files: a slot is held exactly while it owns an open, locked
 * descriptor, and closing that descriptor frees the name. Both takeFree() and takeAbandoned() go
 * through tryTake(), which never waits, so a slot in use is simply passed over. The second starts
 * from script files found on disk, the first from the index numbers.
 */
#include "pointer/kwinscriptslot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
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

KWinScriptSlot KWinScriptSlot::tryTake(const QString &folder, int index)
{
    // flock, not fcntl locks: these exclude each other within one process too.
    const int fd = open(QFile::encodeName(lockPath(folder, index)).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    // LOCK_NB makes a taken lock fail at once instead of blocking the caller.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return {};
    }
    return KWinScriptSlot(folder, index, fd);
}

KWinScriptSlot KWinScriptSlot::takeFree(const QString &folder)
{
    for (int index = 0; index < slotLimit; ++index) {
        KWinScriptSlot slot = tryTake(folder, index);
        if (slot.held())
            return slot;
    }
    return {};
}

std::vector<KWinScriptSlot> KWinScriptSlot::takeAbandoned(const QString &folder)
{
    // The file filter's wildcard also lets through other users' longer ids, such as 10001 for user
    // 1000; the anchored pattern accepts only this user's names.
    const QRegularExpression pattern(
        QStringLiteral("^%1(?:-(\\d+))?\\.js$").arg(QRegularExpression::escape(scriptName(0))));
    std::vector<KWinScriptSlot> abandoned;
    const QStringList files =
        QDir(folder).entryList({scriptName(0) + QStringLiteral("*.js")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const auto match = pattern.match(file);
        if (!match.hasMatch())
            continue;
        const int index = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
        // A suffix of -0 or -03 is never produced by scriptName(), so such a file is not one of
        // ours.
        if (index < 0 || index >= slotLimit || match.captured(1).startsWith(QLatin1Char('0')))
            continue;
        // A slot this process already holds fails here as well, so its own running script is not
        // taken for abandoned.
        KWinScriptSlot slot = tryTake(folder, index);
        if (slot.held())
            abandoned.push_back(std::move(slot));
    }
    return abandoned;
}
