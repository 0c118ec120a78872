/*
 * Scales each axis on its own, then floors, so -0.5 becomes -1 where a plain cast gives 0.
 */
#include "pointer/kwinplace.h"

#include <cmath>

QPoint kwinPlaceOnScreen(QPointF place, QSizeF kwinScreen, QSizeF screen)
{
    if (!kwinScreen.isEmpty() && !screen.isEmpty()) {
        place.rx() *= screen.width() / kwinScreen.width();
        place.ry() *= screen.height() / kwinScreen.height();
    }
    return QPoint(int(std::floor(place.x())), int(std::floor(place.y())));
}
