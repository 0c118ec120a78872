#pragma once

#include <string>

// An exclusive flock on a lock file that is never deleted; the kernel releases it when the
// process dies, so a crashed writer cannot block the next one.
class FileLock
{
public:
    explicit FileLock(const std::string &lockPath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};
