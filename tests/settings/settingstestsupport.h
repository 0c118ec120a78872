#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Helpers shared by the store tests: file contents, and running code in a child process whose
// limits, user or death must not reach the test itself.

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool putFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Points the store's default location into `folder`, away from the real user's settings.
inline void useConfigFolder(const QTemporaryDir &folder)
{
    setenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData(), 1);
    setenv("HOME", folder.path().toLocal8Bit().constData(), 1);
}

inline QString storeFilePath(const QTemporaryDir &folder)
{
    return folder.path() + "/Kavrel/Pupix2.reg";
}

// Runs `body` in a forked child and returns what it returned; "<child died>" when it did not end
// normally, "<hang>" when it had not ended by the deadline (it is then killed).
inline QByteArray runInChild(const std::function<std::string()> &body,
                             std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    int fds[2];
    if (pipe(fds) != 0)
        return "<no pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            out = body();
        } catch (const std::exception &error) {
            out = std::string("<exception> ") + error.what();
        }
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray result;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(fds[0]);
            return "<hang>";
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child died>";
    return result;
}
