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
