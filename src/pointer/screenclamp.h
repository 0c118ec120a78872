#pragma once

#include <QPointF>
#include <QSizeF>

// A reported pointer place kept on a screen of `size`: 0 to size − 1 on each
// axis, so that no place, however far off or hostile, overflows the
// arithmetic that follows. An unknown size keeps it within a wide but harmless
// range; what is not a number goes to 0.
QPointF clampToScreen(QPointF place, QSizeF size);
