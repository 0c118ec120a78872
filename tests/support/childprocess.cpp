/*
 * Carries the text a function returns from a forked child to the parent through a pipe. The parent
 * drains the pipe to its end before it waits for the exit status, so output larger than the pipe's
 * buffer cannot leave both sides waiting.
 */
#include "support/childprocess.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray runInChild(const std::function<std::string()> &body, std::chrono::milliseconds deadline)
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
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process.
        _exit(0);
    }
    // While the parent held its own write end, read() would never report end of file.
    close(fds[1]);
    QByteArray result;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
        // Recomputed each round, so the deadline covers the whole run: 59 s into a 60 s limit,
        // poll waits 1000 ms at most.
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
