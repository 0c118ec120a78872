#pragma once

#include <QPoint>
#include <QSize>

#include <array>

// The eye's outline: 36 samples of the turned ellipse (sample 1 first, at 10°),
// in window coordinates with the eye's centre at (maxX, maxY).
struct EyeOutline
{
    std::array<QPoint, 36> points{};
    int maxX = 0;
    int maxY = 0;

    QSize windowSize() const { return QSize(2 * maxX + 1, 2 * maxY + 1); }
    friend bool operator==(const EyeOutline &, const EyeOutline &) = default;
};

// Samples an ellipse of the given width and height (pixels, 5 and up) turned by
// angleDegrees (counter-clockwise on screen for positive angles).
EyeOutline buildOutline(int width, int height, int angleDegrees);
