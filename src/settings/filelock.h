#pragma once

#include <chrono>
#include <string>

// An exclusive flock on a lock file that is never deleted; the kernel releases it when the
// process dies, so a crashed writer cannot block the next one. A lock that another process keeps
// is waited for only up to `patience`, so a stuck or hostile holder cannot hang the program.
class FileLock
{
public:
    // A save holds the lock for milliseconds; a longer wait would hold up the program's end.
    static constexpr std::chrono::milliseconds defaultPatience{1000};

    explicit FileLock(const std::string &lockPath,
                      std::chrono::milliseconds patience = defaultPatience);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_locked; }
    // Why the lock was not taken: EWOULDBLOCK when another holder kept it, else the open's error.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_locked = false;
    int m_error = 0;
};
