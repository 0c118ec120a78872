/*
 * Converts eye sizes, pens and places between logical and device pixels. Rounding loses exactness,
 * so the way back searches for a logical length that rounds as wanted instead of just dividing.
 * The ratio must be above zero; exactly 1 leaves values unchanged.
 */
#include "eye/eyescale.h"

#include <algorithm>
#include <cmath>

int deviceLength(int logical, qreal ratio)
{
    // At least 1, so that a thin pen survives a small ratio: 1 at 0.4 rounds to 0 and becomes 1.
    return ratio == 1.0 ? logical : std::max(1, qRound(logical * ratio));
}

EyeShape deviceShape(const EyeShape &shape, qreal ratio)
{
    return {deviceLength(shape.width, ratio), deviceLength(shape.height, ratio), shape.angle};
}

EyeLook deviceLook(const EyeLook &look, qreal ratio)
{
    EyeLook device = look;
    // pupilSize and pupilRatio are percentages, so they stay as copied.
    device.outlineWidth = deviceLength(look.outlineWidth, ratio);
    device.rimWidth = deviceLength(look.rimWidth, ratio);
    device.lidOverhang = deviceLength(look.lidOverhang, ratio);
    return device;
}

namespace {
int logicalLength(int device, qreal ratio)
{
    // The smallest n with round(n × ratio) >= device; a start just below device / ratio
    // keeps the floating-point quotient from skipping it.
    int n = std::max(0, static_cast<int>(std::floor(device / ratio)) - 1);
    while (qRound(n * ratio) < device)
        ++n;
    return n;
}
} // namespace

QSize logicalWindowSize(QSize device, qreal ratio)
{
    if (ratio == 1.0)
        return device;
    return QSize(logicalLength(device.width(), ratio), logicalLength(device.height(), ratio));
}

QSize logicalWindowSizeWithin(QSize device, qreal ratio)
{
    if (ratio == 1.0)
        return device;
    const auto within = [ratio](int length) {
        int n = logicalLength(length, ratio);
        // For 4 at 1.5, logicalLength gives 3, which covers 5 (4.5 rounded), so the result is 2,
        // covering 3.
        return qRound(n * ratio) > length ? n - 1 : n;
    };
    return QSize(within(device.width()), within(device.height()));
}

QSize deviceWindowSize(QSize logical, qreal ratio)
{
    if (ratio == 1.0)
        return logical;
    return QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

QPoint logicalPlace(QPoint device, QPoint screenOrigin, qreal ratio)
{
    if (ratio == 1.0)
        return device;
    // With the origin at 1920 and a ratio of 1.5, 2220 maps to 1920 + 300 / 1.5 = 2120.
    return screenOrigin + (device - screenOrigin) * (1 / ratio);
}
