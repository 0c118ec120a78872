// Prints where the session's pointer source puts the pointer: "at X Y" on each
// change and "wake" on each motionSeen(). Runs until stdin closes. With
// --wake-only it reads the place only when woken, like a sleeping tick.
#include "pointer/cursorpointersource.h"
#include "pointer/makepointersource.h"
#include "pointer/pointersource.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    // The X11 query, as the program reads it, without the wake-up.
    CursorPointerSource query;
    const auto source = makePointerSource(&query);

    QPoint last(-100000, -100000);
    const auto report = [&source, &last] {
        const QPoint now = source->position();
        if (now != last) {
            last = now;
            std::printf("at %d %d\n", now.x(), now.y());
            std::fflush(stdout);
        }
    };
    const bool wakeOnly = application.arguments().contains(QStringLiteral("--wake-only"));
    QObject::connect(source.get(), &PointerSource::motionSeen, source.get(), [&] {
        std::printf("wake\n");
        std::fflush(stdout);
        if (wakeOnly)
            report();
        source->setMotionWatch(true);
    });
    source->setMotionWatch(true);

    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &application, report);
    if (!wakeOnly)
        tick.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}
