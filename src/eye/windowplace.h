#pragma once

#include <QPoint>
#include <QRect>

// A stored window place made safe to apply: the size is brought into
// 1 .. the size of the whole desktop, and a window that would lie wholly
// outside every screen (a monitor since removed) goes to `designed` instead.
QRect visibleWindowPlace(const QRect &stored, const QPoint &designed);
