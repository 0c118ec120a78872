#pragma once

#include "gdibox.h"

#include <QSize>

#include <optional>

// The eyelid's box for blink frame `frame` on a bitmap of the given size;
// nothing for frames above 20.
std::optional<GdiBox> eyelidBox(QSize bitmap, int frame);
