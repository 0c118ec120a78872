#include "settings/safefileio.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// O_EXCL with O_CREAT never follows a link and never reuses a name; a taken name (a killed
// writer's leftover, or anything planted there) gives way to a fresh one.
int createTemporaryFile(const std::string &path, std::string &temporary)
{
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), flags, 0600);
    std::random_device random;
    for (int attempt = 0; fd < 0 && errno == EEXIST && attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(random() % 1000000000u);
        fd = ::open(temporary.c_str(), flags, 0600);
    }
    return fd;
}

// "<base>.tmp" or "<base>.tmp-<digits>", the names createTemporaryFile() gives.
bool isTemporaryName(std::string_view name, std::string_view base)
{
    if (name.size() < base.size() + 4 || name.substr(0, base.size()) != base ||
        name.substr(base.size(), 4) != ".tmp")
        return false;
    std::string_view rest = name.substr(base.size() + 4);
    if (rest.empty())
        return true;
    if (rest.front() != '-' || rest.size() == 1)
        return false;
    rest.remove_prefix(1);
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<char> lookupBuffer()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(size > 0 ? std::size_t(size) * 4 : 65536);
}

// The user private group scheme: a group named after the user, the user's primary group, with no
// other members.
bool isPrivateGroup(gid_t gid)
{
    std::vector<char> userBuffer = lookupBuffer();
    passwd user{};
    passwd *foundUser = nullptr;
    if (getpwuid_r(geteuid(), &user, userBuffer.data(), userBuffer.size(), &foundUser) != 0 ||
        !foundUser || user.pw_gid != gid)
        return false;
    std::vector<char> groupBuffer = lookupBuffer();
    group entry{};
    group *foundGroup = nullptr;
    if (getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 ||
        !foundGroup || std::string_view(entry.gr_name) != user.pw_name)
        return false;
    for (char **member = entry.gr_mem; member && *member; ++member) {
        if (std::string_view(*member) != user.pw_name)
            return false;
    }
    return true;
}

} // namespace

FileState readSettingsFile(const std::string &path, std::string &content)
{
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileState::Unreadable;
    }
    if (info.st_size > static_cast<off_t>(maxSettingsFileSize)) {
        ::close(fd);
        return FileState::TooLarge;
    }
    // Read to the end, and past the cap by one chunk at most: a file that grew
    // while it was read is as too large as one that was too large at once.
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    FileState state = FileState::Read;
    while (content.size() <= maxSettingsFileSize) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            state = FileState::Unreadable;
            break;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (state == FileState::Read && content.size() > maxSettingsFileSize)
        state = FileState::TooLarge;
    if (state != FileState::Read) {
        content.clear();
        content.shrink_to_fit();
    }
    return state;
}

std::string resolveLinkedFile(const std::string &path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(std::max<std::size_t>(info.st_size, 255) + 2);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) >= target.size())
            return current;
        const std::string link(target.data(), std::size_t(length));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return current; // a loop of links: the writes below fail on it
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool replaceFileContent(const std::string &path, std::string_view content)
{
    std::string temporary;
    const int fd = createTemporaryFile(path, temporary);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = failure; // the caller reports why the write failed, not the clean-up
        return false;
    }
    // The new content is in place; a folder that cannot be synced does not undo that.
    syncFolder(folderOf(path));
    return true;
}

void removeStaleTemporaryFiles(const std::string &path)
{
    const std::string folder = folderOf(path);
    const std::string base = path.substr(folder.size() == 1 ? 1 : folder.size() + 1);
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!isTemporaryName(name, base))
            continue;
        // Only plain files of ours: a link or a folder planted under such a name is left alone.
        struct stat info;
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

bool moveFileAside(const std::string &path)
{
    const std::string base = path + ".bad-" + timeStamp();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // link() refuses to replace an existing name, unlike rename().
        if (::link(path.c_str(), target.c_str()) == 0)
            return ::unlink(path.c_str()) == 0;
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EMLINK && errno != ENOSYS)
            return false;
        // No hard links on this file system: check the name, then rename (we hold the lock).
        struct stat info;
        if (::lstat(target.c_str(), &info) == 0)
            continue;
        return errno == ENOENT && ::rename(path.c_str(), target.c_str()) == 0;
    }
    return false;
}

bool createFolders(const std::string &folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        // A new folder's name is only durable once its parent is synced.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) == 0)
            syncFolder(folderOf(prefix));
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        errno = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

bool isPrivateFolder(const std::string &folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & S_IWOTH))
        return false;
    return !(info.st_mode & S_IWGRP) || isPrivateGroup(info.st_gid);
}
