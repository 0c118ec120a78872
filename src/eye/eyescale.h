#pragma once

#include "eye/eyelook.h"
#include "eye/outline.h"

#include <QPoint>
#include <QSize>

// An eye drawn at a screen's device pixel ratio: the outline is worked out on
// the width and height in device pixels, and every pen grows with the ratio,
// so the eye is the same shape drawn finer. At a ratio of 1 nothing changes.

// A length in logical pixels on a screen of this ratio, in device pixels.
int deviceLength(int logical, qreal ratio);

// The shape's width and height in device pixels; the angle stays.
EyeShape deviceShape(const EyeShape &shape, qreal ratio);

// The look with its pens in device pixels.
EyeLook deviceLook(const EyeLook &look, qreal ratio);

// The smallest logical window size whose device pixels (the toolkit rounds
// logical × ratio to the nearest) hold a frame of `device` pixels.
QSize logicalWindowSize(QSize device, qreal ratio);

// The largest logical window size whose device pixels fit in `device`: with
// logicalWindowSize, the sizes a window of `device` pixels may take at `ratio`,
// one and the same where `device` is a whole number of logical pixels.
QSize logicalWindowSizeWithin(QSize device, qreal ratio);

// The device pixels a window of `logical` pixels covers, as the toolkit rounds them.
QSize deviceWindowSize(QSize logical, qreal ratio);

// A place on the screen in device pixels, in logical pixels as the toolkit maps it: scaled
// about the top-left corner of the screen, which both kinds of pixels share.
QPoint logicalPlace(QPoint device, QPoint screenOrigin, qreal ratio);
