/*
 * Turns process signals into bytes on a socket pair: the handler writes to one end and the event
 * loop watches the other. Catching again returns the same descriptor; releasing resets both to -1,
 * so a later catch starts anew.
 */
#include "app/terminationsignals.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Written by the signal handler, read on the user-interface thread.
int signalSocket[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int)
{
    // A failing write changes errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSocket[1], &byte, 1);
    errno = saved;
}
} // namespace

int catchTerminationSignals()
{
    if (signalSocket[0] >= 0)
        return signalSocket[0];
    // Non-blocking, so a full socket cannot stall the handler, nor an empty one the reader.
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
    // Handlers go before the sockets close, so none writes to a closed descriptor.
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

#else
int catchTerminationSignals()
{
    // Makes LogoffWatcher skip its notifier.
    return -1;
}

void releaseTerminationSignals()
{
}
#endif
