#pragma once

#include "eye/gdibox.h"
#include "eye/outline.h"
#include "eye/rowspan.h"

#include <QColor>
#include <vector>

class QImage;
class QRegion;

// Colours as the settings store keeps them: 0x00BBGGRR, red in the low byte.
QColor colorFromBgr(int bgr);
int bgrFromColor(const QColor &color);

// An ellipse inscribed in `box`, filled with `brush` and rimmed by `pen`,
// rimWidth pixels wide; it covers exactly the box's pixels at its extremes.
// Clipped to the image.
void drawEllipse(QImage &image, const GdiBox &box, const QColor &pen, const QColor &brush,
                 int rimWidth = 1);

// The eye's outline polygon, winding fill, outlined in black `penWidth` pixels wide
// with round joins, no antialiasing.
void drawOutline(QImage &image, const EyeOutline &outline, int penWidth, const QColor &brush);

// Copies the pixels of `area` from one 32-bit image to another of the same size and format.
void copyArea(QImage &to, const QImage &from, const QRegion &area);

// In each row of a 32-bit image, the longest run of pixels of this colour.
std::vector<RowSpan> plainRuns(const QImage &image, QRgb colour);
