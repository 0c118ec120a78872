#pragma once

#include <chrono>
#include <string>

// An exclusive flock on a lock file that is never deleted; the kernel releases it when the
// process dies, so a crashed writer cannot block the next one. A lock that another process keeps
// is waited for only up to `patience`, so a stuck or hostile holder cannot hang the program.
class FileLock
{
public:
    static constexpr std::chrono::milliseconds defaultPatience{3000};

    explicit FileLock(const std::string &lockPath,
                      std::chrono::milliseconds patience = defaultPatience);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};
