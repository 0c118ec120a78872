/*
 * Turns the direction from the eye's centre to the pointer into an angle, sets the pupil's centre
 * that way on an ellipse that keeps it within the bitmap, and uses the pointer's own distance
 * where that is shorter.
 */
#include "eye/pupil.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

int truncated(long double value)
{
    return static_cast<int>(value);
}

} // namespace

GdiBox pupilBox(QSize bitmap, int kuromeSize, int ratio, QPoint eyeCentre, QPoint pointer)
{
    const int cx = bitmap.width() / 2 + 1;
    const int cy = bitmap.height() / 2 + 1;
    // The pupil's size follows the bitmap's width only, for both radii.
    const int ry = truncated(static_cast<long double>(cx) / 2 * kuromeSize / 100);
    // Whole-number division: width 100, kuromeSize 50 and ratio 80 give cx 51, ry 12 (from 12.75)
    // and rx 9 (from 9.6).
    const int rx = ry * ratio / 100;

    const qint64 dx = qint64(pointer.x()) - eyeCentre.x();
    qint64 dy = qint64(pointer.y()) - eyeCentre.y();
    const int dist = truncated(sqrtl(static_cast<long double>(dx * dx + dy * dy)));
    if (dy == 0)
        dy = 1;

    // The angle runs from straight down, so sine goes with x and cosine with y; atanl covers half
    // a turn, and pi is added for pointers above the centre.
    double phi = static_cast<double>(atanl(static_cast<long double>(dx) / dy));
    if (dy < 0)
        phi = static_cast<double>(phi + pi);
    const long double across = sinl(phi);
    const long double down = cosl(phi);

    int px = truncated(across * (cx - rx) + cx);
    int py = truncated(down * (cy - ry) + cy);
    const qint64 ox = px - cx;
    const qint64 oy = py - cy;
    const int d = truncated(sqrtl(static_cast<long double>(ox * ox + oy * oy)));
    if (d > dist) {
        // The pointer is inside the travel ellipse: the pupil sits under it.
        px = truncated(across * dist + cx);
        py = truncated(down * dist + cy);
    }

    return GdiBox{px - rx, py - ry, px + rx, py + ry};
}
