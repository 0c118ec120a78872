#include "pointerreport.h"

#include <cmath>

void PointerReport::Moved(int x, int y)
{
    emit reported(QPoint(x, y));
}

void PointerReport::Moved(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e9 && std::abs(y) < 1e9)
        emit reported(QPoint(int(std::floor(x)), int(std::floor(y))));
}
