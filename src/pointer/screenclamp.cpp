#include "pointer/screenclamp.h"

#include <algorithm>
#include <cmath>

namespace {
// Far beyond any screen, and far below where doubling it would overflow.
constexpr double kFar = 1 << 20;

double clampAxis(double value, double extent)
{
    if (std::isnan(value))
        return 0;
    if (!(extent >= 1))
        return std::clamp(value, -kFar, kFar);
    return std::clamp(value, 0.0, std::min(extent, kFar) - 1);
}
} // namespace

QPointF clampToScreen(QPointF place, QSizeF size)
{
    return {clampAxis(place.x(), size.width()), clampAxis(place.y(), size.height())};
}
