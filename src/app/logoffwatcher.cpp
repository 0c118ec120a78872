#include "logoffwatcher.h"

#include "tapplication.h"
#include "tmainform.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <exception>

namespace {
// Save requests arrive outside any event handler, so their errors are shown here.
void watchSaveRequests(LogoffWatcher *watcher)
{
    if (!qGuiApp)
        return;
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, watcher,
                     [watcher](QSessionManager &) { emit watcher->saveRequested(); });
}
} // namespace

void LogoffWatcher::attach(TMainForm *panel)
{
    connect(this, &LogoffWatcher::logoffRequested, panel, &QWidget::close);
    connect(this, &LogoffWatcher::saveRequested, panel, [panel] {
        try {
            panel->saveSettings();
        } catch (const std::exception &error) {
            TApplication::showError(QString::fromUtf8(error.what()));
        }
    });
}

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Written by the signal handler, read on the user-interface thread.
int signalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onLogoffSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

LogoffWatcher::LogoffWatcher(QObject *parent) : QObject(parent)
{
    watchSaveRequests(this);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        emit logoffRequested();
    });

    struct sigaction action = {};
    action.sa_handler = onLogoffSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored by whoever started us (nohup) stays ignored.
    for (int signal : kSignals) {
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

LogoffWatcher::~LogoffWatcher()
{
    for (int signal : kSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onLogoffSignal)
            ::signal(signal, SIG_DFL);
    }
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

#else
// On Windows the end of the session arrives as the session manager's request.
LogoffWatcher::LogoffWatcher(QObject *parent) : QObject(parent)
{
    watchSaveRequests(this);
}
LogoffWatcher::~LogoffWatcher() = default;
#endif
