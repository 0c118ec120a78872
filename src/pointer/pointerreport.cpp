/*
 * Turns calls arriving over D-Bus into signals, dropping values that make no sense. The int and
 * double overloads are there because D-Bus picks a slot by its argument types.
 */
#include "pointer/pointerreport.h"

#include <cmath>

namespace {
bool reasonable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e9 && std::abs(y) < 1e9;
}
} // namespace

void PointerReport::Moved(int x, int y)
{
    emit reported(QPointF(x, y));
}

void PointerReport::Moved(double x, double y)
{
    if (reasonable(x, y))
        emit reported(QPointF(x, y));
}

void PointerReport::Screen(int width, int height)
{
    Screen(double(width), double(height));
}

void PointerReport::Screen(double width, double height)
{
    // The size later serves as a divisor, so zero must not pass.
    if (reasonable(width, height) && width >= 1 && height >= 1)
        emit screenReported(QSizeF(width, height));
}
