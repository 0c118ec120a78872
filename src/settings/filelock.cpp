#include "settings/filelock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// No symlink is followed and no FIFO can block the open; only a regular file serves as the lock.
int openLockFile(const std::string &lockPath)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && errno == EACCES) // an existing lock file we may not write still serves for flock
        fd = ::open(lockPath.c_str(), O_RDONLY | flags);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

FileLock::FileLock(const std::string &lockPath, std::chrono::milliseconds patience)
{
    m_fd = openLockFile(lockPath);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause{2};
    while (true) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = errno;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            m_error = EWOULDBLOCK;
            return;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
