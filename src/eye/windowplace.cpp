/*
 * Clamps the stored size to the virtual desktop, then tests the resulting rectangle against the
 * screens; with no screens the stored place comes back unchanged.
 */
#include "windowplace.h"

#include <QGuiApplication>
#include <QScreen>

QRect visibleWindowPlace(const QRect &stored, const QPoint &designed)
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return stored;

    const QRect desktop = screens.first()->virtualGeometry();
    const QSize size(qBound(1, stored.width(), desktop.width()),
                     qBound(1, stored.height(), desktop.height()));
    // Width and height are clamped above, so the far corner cannot overflow.
    const QRect place(stored.topLeft(), size);
    // Screens are tested singly because the virtual desktop may include gaps no screen covers.
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(place))
            return place;
    }
    return QRect(designed, size);
}
