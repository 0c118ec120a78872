// Where the start-up time goes, in the order start-up spends it: loading the
// program (from the spawn, when PUPIX2_BENCH_SPAWN_NS holds the monotonic clock
// at the spawn, as measure_startup.py sets it), the platform and its X
// connection, the toolkit's translations, the font database, the faces the
// windows ask for, the eyes made and shown, their first paint, the control panel
// made and painted, and the session bus the tray icon asks later; then peak memory. Point
// FONTCONFIG_FILE at a folder of generated faces to see what they add (measure_fonts.py,
// measure_startup.py). Prints figures; it never fails on slowness. Runs offscreen unless told
// otherwise; the settings live in a temporary folder.

#include "app/qttranslations.h"
#include "app/windowset.h"
#include "benchsetup.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "faces/japanesefaces.h"
#include "paintwatch.h"
#include "panel/tmainform.h"
#include "procfigure.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void runUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
} // namespace

int main(int argc, char *argv[])
{
    const Clock::time_point entered = Clock::now();
    useOffscreenUnlessAsked();
    const QTemporaryDir settingsFolder;
    if (!useOwnFolders(settingsFolder))
        return 1;
    qInstallMessageHandler(dropPlatformNotices);

    struct Phase
    {
        const char *what;
        double ms;
    };
    std::vector<Phase> phases;
    if (const QByteArray spawn = qgetenv("PUPIX2_BENCH_SPAWN_NS"); !spawn.isEmpty()) {
        const Clock::time_point spawned{std::chrono::nanoseconds(spawn.toLongLong())};
        phases.push_back({"process start and loading (to main)", msBetween(spawned, entered)});
    }
    Clock::time_point mark = entered;
    const auto phase = [&](const char *what) {
        const Clock::time_point now = Clock::now();
        phases.push_back({what, msBetween(mark, now)});
        mark = now;
    };

    QApplication application(argc, argv);
    phase("platform and X connection");
    installQtJapanese(&application);
    phase("toolkit translations");
    // The program fills the font database when it makes the control panel, after the eyes
    // have painted; filled here first, it shows as a phase of its own.
    const qsizetype families = QFontDatabase::families().size();
    phase("font database fill");
    const QFont applicationFont = installedApplicationFont();
    phase("faces for the windows (fontconfig)");

    PaintWatch watch;
    application.installEventFilter(&watch);
    bool panelMade = false;
    createWindowSetEyesFirst([](const std::exception &error) { qFatal("%s", error.what()); },
                             [&panelMade] {
                                 panelMade = true;
                                 MainForm->show();
                             });
    phase("settings read, eyes made and shown");
    const auto painted = [&](QWidget *window) { return watch.painted.count(window) > 0; };
    runUntil([&] { return painted(LeftEye) && painted(RightEye); });
    phase(panelMade ? "eyes' first paint (panel made first)" : "eyes' first paint");
    const Clock::time_point eyesPainted = mark;
    runUntil([&] { return panelMade && painted(MainForm); });
    phase("control panel made, shown and painted");
    // The program asks the session bus only for the tray icon, at the panel's first hiding.
    const bool bus = QDBusConnection::sessionBus().isConnected();
    phase(bus ? "session bus connection (later)" : "session bus (none)");

    std::printf("platform %s, fontconfig file %s, %lld families, application font %s\n",
                qPrintable(QGuiApplication::platformName()),
                qgetenv("FONTCONFIG_FILE").isEmpty() ? "(system)"
                                                     : qgetenv("FONTCONFIG_FILE").constData(),
                qlonglong(families), qPrintable(QFontInfo(applicationFont).family()));
    for (const Phase &p : phases)
        std::printf("  %-40s %8.1f ms\n", p.what, p.ms);
    std::printf("  %-40s %8.1f ms\n", "main to eyes painted (fill first)",
                msBetween(entered, eyesPainted));
    std::printf("  %-40s %8ld KiB\n", "peak RSS, control panel shown",
                procFigureKib("self", "status", "VmHWM"));
    destroyWindowSet();
    return 0;
}
