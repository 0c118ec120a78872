/*
 * Maps the toolkit's logical screen coordinates to device pixels, scaling each screen about its
 * own top-left corner.
 */
#include "pointer/screendevicepoint.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QPoint screenDevicePoint(QPoint logical)
{
    const QScreen *screen = QGuiApplication::screenAt(logical);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || screen->devicePixelRatio() == 1.0)
        return logical;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPointF offset = QPointF(logical - origin) * ratio;
    // Floor rounds the same way on both sides of the origin: at ratio 1.5 an offset of 3 becomes
    // 4.5 and then 4, while -3 becomes -4.5 and then -5.
    return origin + QPoint(int(std::floor(offset.x())), int(std::floor(offset.y())));
}

QSize screenDeviceSize()
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        desktop |= QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio());
    }
    return desktop.size();
}
