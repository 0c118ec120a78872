#pragma once

#include <QRect>

// A box given by two corners, as the eye drawing calls take it: it covers the
// pixel columns x1 .. x2 - 1 and rows y1 .. y2 - 1.
struct GdiBox
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    friend bool operator==(const GdiBox &, const GdiBox &) = default;
    QRect pixels() const { return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)); }
};
