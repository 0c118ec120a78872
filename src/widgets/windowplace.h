#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// A stored window place made safe to apply: the size is brought into
// 1 .. the size of the whole desktop, and a window that would lie wholly
// outside every screen (a monitor since removed) goes to `designed` instead.
// The stored corner may be anywhere in the integer range: the test is done
// in wider arithmetic, and only a place that meets a screen is returned as stored.
QRect visibleWindowPlace(const QPoint &storedTopLeft, const QSize &storedSize,
                         const QPoint &designed);

// `window` moved the least distance that puts it inside `area`; a window wider or
// taller than the area keeps to the area's left or top edge.
QRect placeInside(const QRect &window, const QRect &area);

// The available area (the screen less the desktop's panels) of the screen that
// holds the most of `window`, or of the primary screen where none does.
QRect availableAreaUnder(const QRect &window);

// A stored place of a framed window made safe to apply: as visibleWindowPlace, and
// then wholly inside the available area of the screen it mostly lies on.
QRect onScreenWindowPlace(const QPoint &storedTopLeft, const QSize &storedSize,
                          const QPoint &designed);
