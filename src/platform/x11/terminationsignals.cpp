/*
 * Turns termination signals into bytes on two socket pairs: the handler writes one byte to each,
 * and a reader woken by its socket drains it. The first pair lives from catchTerminationSignals()
 * to releaseTerminationSignals(), and while it is open a repeated catch returns the same
 * descriptor. The second outlives a release and is used again by the next catch.
 */
#include "platform/terminationsignals.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Written by the signal handler, read on the user-interface thread.
int signalSocket[2] = {-1, -1};
// Written by the signal handler too, read by the watch that ends a program whose user-interface
// thread does not answer. Kept for the whole process: a thread may wait on it to the end.
int watchSocket[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int)
{
    // The handler can interrupt code about to read errno, which a failing write here would change.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSocket[1], &byte, 1);
    if (watchSocket[1] >= 0) {
        [[maybe_unused]] const auto told = ::write(watchSocket[1], &byte, 1);
    }
    errno = saved;
}
} // namespace

int catchTerminationSignals()
{
    if (signalSocket[0] >= 0)
        return signalSocket[0];
    // Failure here costs only the watch: the handlers still go in with the first pair.
    if (watchSocket[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, watchSocket) != 0)
        watchSocket[0] = watchSocket[1] = -1;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) != 0)
        return -1;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    return signalSocket[0];
}

void releaseTerminationSignals()
{
    // Handlers go before the sockets, so that a later signal does not write to a closed
    // descriptor; a handler other code has installed since stays.
    for (int signal : kSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 &&
            current.sa_handler == onTerminationSignal)
            ::signal(signal, SIG_DFL);
    }
    for (int &fd : signalSocket) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

int terminationWatchSocket()
{
    return watchSocket[0];
}

void drainTerminationSignals(int fd)
{
    char buffer[16];
    // The sockets are non-blocking: once nothing is left, read returns -1 and the loop ends.
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

bool awaitTerminationSignal(int fd)
{
    if (fd < 0)
        return false;
    pollfd wanted{fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&wanted, 1, -1);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return false;
    char buffer[16];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
    return true;
}
