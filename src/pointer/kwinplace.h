#pragma once

#include <QPoint>
#include <QPointF>
#include <QSizeF>

// Where a place KWin reports lies on the screen as this program measures it.
// KWin reports in its own logical measure; X11 programs may see the screen
// larger (KWin letting them scale themselves), so the place is stretched by
// the two screens' ratio. An unknown size on either side leaves it as it is.
QPoint kwinPlaceOnScreen(QPointF place, QSizeF kwinScreen, QSizeF screen);
