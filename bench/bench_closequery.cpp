// Time of the control panel's close query (TMainForm::FormCloseQuery: the panel's settings
// saved, then both eye windows hidden, each saving its place) and the count of fsync calls it
// makes, on an idle disk and while another process keeps the same disk busy with synced
// writes. Prints a table; it never fails on slowness.
//
//   bench_closequery [rounds] [folder]   settings in a temporary folder below `folder`
//                                        (default: the system's temporary folder)

#include "app/windowset.h"
#include "benchsetup.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "panel/tmainform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <numeric>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> fsyncCalls{0};
std::atomic<long long> fsyncNanos{0};

} // namespace

// The settings library is linked in statically, so its fsync calls land here first.
extern "C" int fsync(int fd)
{
    ++fsyncCalls;
    QElapsedTimer clock;
    clock.start();
    const int result = static_cast<int>(syscall(SYS_fsync, fd));
    fsyncNanos += clock.nsecsElapsed();
    return result;
}

namespace {

struct Figures
{
    double medianMs = 0;
    double meanMs = 0;
    double maxMs = 0;
    double fsyncsPerQuery = 0;
    double fsyncMsPerQuery = 0; // of the mean, the time spent waiting in fsync
};

// Every round changes what each of the three handlers saves, so that each one has to write.
Figures measure(int rounds)
{
    std::vector<double> times;
    int syncs = 0;
    long long syncNanos = 0;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        MainForm->findChild<QScrollBar *>(QStringLiteral("kuromeSize"))->setValue(i % 300);
        LeftEye->show();
        RightEye->show();
        LeftEye->move(100 + i % 2, 100);
        RightEye->move(300 + i % 2, 100);
        QCoreApplication::processEvents();

        const int before = fsyncCalls;
        const long long nanosBefore = fsyncNanos;
        clock.start();
        MainForm->FormCloseQuery();
        times.push_back(clock.nsecsElapsed() / 1e6);
        syncs += fsyncCalls - before;
        syncNanos += fsyncNanos - nanosBefore;
    }
    std::sort(times.begin(), times.end());
    Figures f;
    f.medianMs = times[times.size() / 2];
    f.meanMs = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    f.maxMs = times.back();
    f.fsyncsPerQuery = double(syncs) / rounds;
    f.fsyncMsPerQuery = syncNanos / 1e6 / rounds;
    return f;
}

// A writer that syncs 1 MiB at a time into `folder` until it is killed (or its parent dies, or
// a minute has passed).
pid_t startBusyWriter(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + "/busy-writer.bin");
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(60);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<char> block(1 << 20, 'x');
    for (int i = 0; fd >= 0; ++i) {
        if (i % 64 == 0)
            lseek(fd, 0, SEEK_SET);
        if (write(fd, block.data(), block.size()) < 0)
            break;
        syscall(SYS_fsync, fd);
    }
    _exit(0);
}

void printRow(const char *disk, int rounds, const Figures &f)
{
    std::printf("%-6s %6d %12.2f %12.2f %12.2f %16.1f %14.2f\n", disk, rounds, f.medianMs, f.meanMs,
                f.maxMs, f.fsyncsPerQuery, f.fsyncMsPerQuery);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenUnlessAsked();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const QTemporaryDir settingsFolder(base + "/bench_closequery-XXXXXX");
    if (!useOwnFolders(settingsFolder))
        return 1;

    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    createWindowSet([](const std::exception &error) { qFatal("%s", error.what()); });
    MainForm->show();
    MainForm->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    MainForm->findChild<QTimer *>(QStringLiteral("Timer2"))->stop();
    QCoreApplication::processEvents();
    measure(3); // the first save creates the file and its blocks

    std::printf("close query: panel, right eye and left eye saved; settings in %s\n",
                qPrintable(settingsFolder.path()));
    std::printf("%-6s %6s %12s %12s %12s %16s %14s\n", "disk", "rounds", "median (ms)", "mean (ms)",
                "max (ms)", "fsyncs / query", "in fsync (ms)");
    printRow("idle", rounds, measure(rounds));

    const pid_t writer = startBusyWriter(settingsFolder.path());
    QElapsedTimer warmUp;
    warmUp.start();
    while (warmUp.elapsed() < 500)
        QCoreApplication::processEvents();
    const Figures busy = measure(std::max(1, rounds / 2));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    printRow("busy", std::max(1, rounds / 2), busy);

    destroyWindowSet();
    return 0;
}
