#include "eye/eyelid.h"

std::optional<GdiBox> eyelidBox(QSize bitmap, int frame, int overhang)
{
    if (frame > 20)
        return std::nullopt;

    const int height = bitmap.height();
    const int band = static_cast<int>(static_cast<long double>(height) / 10 + 0.5L);
    const int k = frame < 10 ? frame : 20 - frame;
    int bottom = band * (k + 1);
    if (bottom > height)
        bottom = height;

    // Wider than the bitmap on three sides so that only the lower arc shows.
    return GdiBox{-overhang, -overhang, bitmap.width() + overhang, bottom};
}
