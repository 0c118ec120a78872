// Time of one frame tick (EyeFrameLoop::Timer1Timer: both eyes composed and handed to
// their windows) for a few eye sizes, with the pointer still, moving, and during a
// blink. Prints a table; it never fails on slowness.
//
// Runs on any Qt platform; without QT_QPA_PLATFORM it uses "offscreen". The
// settings live in a temporary folder, so no user's settings are touched.

#include "app/windowset.h"
#include "benchsetup.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "frameloop/eyeframeloop.h"
#include "panel/tmainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Timing
{
    double tickMicros = 0;        // Timer1Timer alone
    double withRepaintMicros = 0; // Timer1Timer, then the repaints it asked for
};

// Average over `calls` ticks; `before` runs ahead of each tick, outside the timing.
Timing measure(int calls, const std::function<void(int)> &before)
{
    Timing timing;
    qint64 tickNanos = 0;
    qint64 allNanos = 0;
    QElapsedTimer clock;
    for (int i = 0; i < calls; ++i) {
        before(i);
        clock.start();
        MainForm->findChild<EyeFrameLoop *>()->Timer1Timer();
        tickNanos += clock.nsecsElapsed();
        QCoreApplication::processEvents();
        allNanos += clock.nsecsElapsed();
    }
    timing.tickMicros = tickNanos / 1000.0 / calls;
    timing.withRepaintMicros = allNanos / 1000.0 / calls;
    return timing;
}

void setEyeSize(int width, int height)
{
    // Unlinked, so that the two bars set width and height independently.
    MainForm->findChild<QCheckBox *>(QStringLiteral("tyrc"))->setChecked(false);
    MainForm->findChild<QScrollBar *>(QStringLiteral("ScrollBar1"))->setValue(width);
    MainForm->findChild<QScrollBar *>(QStringLiteral("ScrollBar2"))->setValue(height);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenUnlessAsked();
    const QTemporaryDir settingsFolder;
    if (!useOwnFolders(settingsFolder))
        return 1;

    qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    const int calls = argc > 1 ? std::atoi(argv[1]) : 2000;

    createWindowSet([](const std::exception &error) { qFatal("%s", error.what()); });
    MainForm->show();
    QCoreApplication::processEvents();
    // The ticks are driven by hand; no timer may add ticks or blinks of its own.
    MainForm->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    // The blink test button works while blinking is on.
    MainForm->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
    MainForm->findChild<QTimer *>(QStringLiteral("Timer2"))->stop();
    auto *blinkTest = MainForm->findChild<QToolButton *>(QStringLiteral("SpeedButton4"));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.center());
    QCoreApplication::processEvents();
    const bool pointerMoves = QCursor::pos() == screen.center();

    std::printf("platform %s, %d ticks per row, pointer %s\n",
                qPrintable(QGuiApplication::platformName()), calls,
                pointerMoves ? "set with QCursor::setPos" : "cannot be moved here");
    std::printf("%-9s %-22s %12s %20s\n", "eye", "case", "tick (us)", "tick+repaint (us)");

    const QSize sizes[] = {{40, 30}, {100, 120}, {300, 300}};
    for (const QSize &size : sizes) {
        setEyeSize(size.width(), size.height());
        const QString eye = QStringLiteral("%1x%2").arg(LeftEye->width()).arg(LeftEye->height());
        const auto row = [&](const char *name, const Timing &t) {
            std::printf("%-9s %-22s %12.1f %20.1f\n", qPrintable(eye), name, t.tickMicros,
                        t.withRepaintMicros);
        };

        QCursor::setPos(screen.center());
        measure(50, [](int) {}); // settle: the frame stops changing
        row("pointer still", measure(calls, [](int) {}));

        if (pointerMoves) {
            // A new place every tick, round the eyes, so that every frame differs.
            row("pointer moving", measure(calls, [&](int i) {
                    const QPoint corners[] = {screen.topLeft(), screen.topRight(),
                                              screen.bottomRight(), screen.bottomLeft()};
                    QCursor::setPos(corners[i % 4] + QPoint(i % 7, i % 5));
                }));
            QCursor::setPos(screen.center());
        }

        // A blink lasts eleven ticks; start the next as soon as one ends.
        row("blinking, still", measure(calls, [&](int) { blinkTest->click(); }));
    }

    destroyWindowSet();
    return 0;
}
