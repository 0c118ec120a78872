#pragma once

#include "eye/gdibox.h"

#include <QSize>
#include <optional>

// The eyelid's box for blink frame `frame` on a bitmap of the given size;
// nothing for frames above 20. The box reaches `overhang` pixels past the
// bitmap's left, right and top.
std::optional<GdiBox> eyelidBox(QSize bitmap, int frame, int overhang = 10);
