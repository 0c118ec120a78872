// Start-up figures of the whole window set with the fonts fontconfig sees
// (point FONTCONFIG_FILE at a folder of generated faces, see measure_fonts.py):
//   - when the eye windows are shown, from the start of the window set;
//   - when the window set is complete, and what that adds after the eyes;
//   - the control panel shown and painted, and the event loop idle again.
// Prints figures; it never fails on slowness. Runs offscreen unless told
// otherwise; the settings live in a temporary folder.

#include "benchsetup.h"
#include "teyewindow.h"
#include "tform1.h"
#include "tmainform.h"
#include "windowset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
QElapsedTimer g_clock;
double g_eyesShownMs = -1;

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Notes when the first eye window is shown.
class ShowWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && g_eyesShownMs < 0 &&
            qobject_cast<TEyeWindow *>(watched))
            g_eyesShownMs = msSince(g_clock);
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenUnlessAsked();
    const QTemporaryDir settingsFolder;
    if (!useOwnFolders(settingsFolder))
        return 1;
    qInstallMessageHandler(dropPlatformNotices);
    QApplication application(argc, argv);
    ShowWatch watch;
    application.installEventFilter(&watch);

    g_clock.start();
    createWindowSet([](const std::exception &error) { qFatal("%s", error.what()); });
    const double createdMs = msSince(g_clock);
    MainForm->show();
    QCoreApplication::processEvents();
    const double panelMs = msSince(g_clock);
    // Anything queued by the windows for the event loop (deferred creation, layouts).
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const double idleMs = msSince(g_clock);

    std::printf("platform %s, fontconfig file %s, %lld families\n",
                qPrintable(QGuiApplication::platformName()),
                qgetenv("FONTCONFIG_FILE").isEmpty() ? "(system)"
                                                     : qgetenv("FONTCONFIG_FILE").constData(),
                qlonglong(QFontDatabase::families().size()));
    std::printf("eye windows shown                   %8.1f ms\n", g_eyesShownMs);
    std::printf("window set created                  %8.1f ms  (%.1f ms after the eyes)\n",
                createdMs, createdMs - g_eyesShownMs);
    std::printf("control panel shown and painted     %8.1f ms\n", panelMs);
    std::printf("event loop idle                     %8.1f ms\n", idleMs);
    std::printf("faces: panel %s, viewer %s\n", qPrintable(QFontInfo(MainForm->font()).family()),
                Form1 ? qPrintable(QFontInfo(Form1->font()).family()) : "(not created)");
    destroyWindowSet();
    return 0;
}
