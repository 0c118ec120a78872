// Prints where the session's pointer source puts the pointer: "at X Y" on each
// change and "wake" on each motionSeen(). Runs until stdin closes.
#include "makepointersource.h"
#include "pointersource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
// The X11 query, as the program's own source reads it, without the wake-up.
class CursorQuery : public PointerSource
{
public:
    using PointerSource::PointerSource;
    QPoint position() override { return QCursor::pos(); }
    bool reportsMotion() const override { return false; }
    void setMotionWatch(bool) override {}
};
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    CursorQuery query;
    const auto source = makePointerSource(&query);

    QObject::connect(source.get(), &PointerSource::motionSeen, source.get(), [&source] {
        std::printf("wake\n");
        std::fflush(stdout);
        source->setMotionWatch(true);
    });
    source->setMotionWatch(true);

    QPoint last(-100000, -100000);
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &application, [&] {
        const QPoint now = source->position();
        if (now != last) {
            last = now;
            std::printf("at %d %d\n", now.x(), now.y());
            std::fflush(stdout);
        }
    });
    tick.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}
