#pragma once

#include "eye/gdibox.h"

#include <QPoint>
#include <QSize>

// The pupil's box on a bitmap of the given size, looking from eyeCentre (the
// screen position of the bitmap's pixel (W / 2, H / 2)) toward pointer.
// kuromeSize is the pupil size in percent, ratio its width as a share of its height.
GdiBox pupilBox(QSize bitmap, int kuromeSize, int ratio, QPoint eyeCentre, QPoint pointer);
