/*
 * Fits a stored corner and size to the screens present at the moment of the call. The size is
 * clamped first, because the clamped size decides whether the place meets a screen; a place that
 * meets none takes the designed corner. onScreenWindowPlace chains the helpers: the visible place
 * picks a screen, and that screen's available area then limits the final move. Nothing is kept
 * between calls, so a screen added or removed counts from the next call on.
 */
#include "widgets/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
// Half-open spans in 64 bits: a corner near the integer limit plus a size cannot overflow.
bool overlaps(qint64 start, qint64 length, qint64 otherStart, qint64 otherLength)
{
    // Spans that only touch do not overlap: a window starting at 1920 beside a screen 0 to 1919
    // tests 1920 < 1920.
    return start < otherStart + otherLength && otherStart < start + length;
}
} // namespace

QRect visibleWindowPlace(const QPoint &storedTopLeft, const QSize &storedSize,
                         const QPoint &designed)
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty()) // nothing to measure against: the designed place is safe
        return QRect(designed, storedSize.expandedTo(QSize(1, 1)));

    const QRect desktop = screens.first()->virtualGeometry();
    const QSize size(qBound(1, storedSize.width(), desktop.width()),
                     qBound(1, storedSize.height(), desktop.height()));
    for (const QScreen *screen : screens) {
        const QRect area = screen->geometry();
        if (overlaps(storedTopLeft.x(), size.width(), area.x(), area.width()) &&
            overlaps(storedTopLeft.y(), size.height(), area.y(), area.height()))
            return QRect(storedTopLeft, size); // meets a screen, so its far corner fits an int
    }
    return QRect(designed, size);
}

QRect placeInside(const QRect &window, const QRect &area)
{
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        // The outer max wins for a window longer than the area: length 1000 in 0 to 799 gives at
        // most -200, raised to 0.
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return QRect(QPoint(along(window.x(), window.width(), area.x(), area.width()),
                        along(window.y(), window.height(), area.y(), area.height())),
                 window.size());
}

QRect availableAreaUnder(const QRect &window)
{
    const QScreen *best = QGuiApplication::primaryScreen();
    qint64 most = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry() & window;
        const qint64 shared = qint64(common.width()) * common.height();
        // Strictly greater: equal shares keep the earlier screen, and no share keeps the primary
        // one.
        if (shared > most) {
            most = shared;
            best = screen;
        }
    }
    // Without screens the window is its own area, so placeInside leaves it unmoved.
    return best ? best->availableGeometry() : window;
}

QRect onScreenWindowPlace(const QPoint &storedTopLeft, const QSize &storedSize,
                          const QPoint &designed)
{
    const QRect visible = visibleWindowPlace(storedTopLeft, storedSize, designed);
    return placeInside(visible, availableAreaUnder(visible));
}
