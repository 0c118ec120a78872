#include "pointer/pointerreport.h"

#include <QDBusMessage>
#include <cmath>

namespace {
bool reasonable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e9 && std::abs(y) < 1e9;
}
// No display is wider or taller than this many pixels.
constexpr double kWidestScreen = 1 << 16;
} // namespace

bool PointerReport::fromDesktop() const
{
    return calledFromDBus() && !m_sender.isEmpty() && message().service() == m_sender;
}

void PointerReport::Moved(int x, int y)
{
    if (fromDesktop())
        emit reported(QPointF(x, y));
}

void PointerReport::Moved(double x, double y)
{
    if (fromDesktop() && reasonable(x, y))
        emit reported(QPointF(x, y));
}

void PointerReport::Screen(int width, int height)
{
    Screen(double(width), double(height));
}

void PointerReport::Screen(double width, double height)
{
    if (fromDesktop() && reasonable(width, height) && width >= 1 && height >= 1 &&
        width <= kWidestScreen && height <= kWidestScreen)
        emit screenReported(QSizeF(width, height));
}
