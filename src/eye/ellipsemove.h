#pragma once

#include "eye/gdibox.h"

#include <QColor>
#include <QRegion>

class QImage;

// Moves an ellipse drawn as drawEllipse() draws it: on a frame that holds `layer` with the
// ellipse in `from`, leaves the layer with the ellipse in `to`, writing only the pixels
// that differ. Returns an area that holds every pixel it changed: a few rectangles, each
// a band of rows high, that may take in some unchanged pixels so as to stay few.
QRegion moveEllipse(QImage &frame, const QImage &layer, const GdiBox &from, const GdiBox &to,
                    const QColor &pen, const QColor &brush, int rimWidth);
