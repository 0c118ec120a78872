#include "eye/outline.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// The direction of (x0, y0) measured from straight down toward the right.
double directionOf(double x0, double y0)
{
    if (y0 == 0.0) {
        // A cosine that comes out as an exact zero must still give the side points.
        return static_cast<double>(x0 > 0.0 ? pi / 2 : -pi / 2);
    }
    double phi = static_cast<double>(atanl(static_cast<long double>(x0) / y0));
    if (y0 < 0.0)
        phi = static_cast<double>(phi + pi);
    return phi;
}

} // namespace

EyeOutline buildOutline(int width, int height, int angleDegrees)
{
    // The stores to double below are deliberate: points on whole-number boundaries depend on
    // which intermediate values keep extended precision.
    const double rot = static_cast<double>(static_cast<long double>(angleDegrees) / 180 * pi);
    const int a = width / 2;
    const int b = height / 2;

    EyeOutline outline;
    for (int i = 1; i <= 36; ++i) {
        const long double theta = static_cast<long double>(10 * i) / 180 * pi;
        const double x0 = static_cast<double>(sinl(theta) * a);
        const double y0 = static_cast<double>(cosl(theta) * b);
        const double phi = directionOf(x0, y0);
        const double r = static_cast<double>(
            sqrtl(static_cast<long double>(x0) * x0 + static_cast<long double>(y0) * y0));

        const long double turned = static_cast<long double>(phi) + rot;
        const int x = static_cast<int>(sinl(turned) * r);
        const int y = static_cast<int>(cosl(turned) * r);
        outline.points[i - 1] = QPoint(x, y);
        if (x > outline.maxX)
            outline.maxX = x;
        if (y > outline.maxY)
            outline.maxY = y;
    }

    for (QPoint &p : outline.points)
        p += QPoint(outline.maxX, outline.maxY);
    return outline;
}
