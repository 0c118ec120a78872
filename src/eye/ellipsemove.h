#pragma once

#include "eye/gdibox.h"
#include "eye/rowspan.h"

#include <QColor>
#include <QRegion>
#include <array>
#include <cstdint>
#include <vector>

class QImage;

// What an ellipse is drawn over: an image, and in each of its rows a span that is one
// colour all through (an eye's white), which is filled rather than read.
struct EllipseGround
{
    const QImage &image;
    const std::vector<RowSpan> &plainRows;
    QRgb plain;
};

// Moves an ellipse drawn as drawEllipse() draws it over a ground: on a frame that holds the
// ground with the ellipse in `from`, leaves the ground with the ellipse in `to`, writing only
// the pixels that differ. Keeps the rows of the ellipse it drew last for the next move.
class EllipseMove
{
public:
    // Returns an area that holds every pixel it changed: a few rectangles, each a band of
    // rows high, that may take in some unchanged pixels so as to stay few.
    QRegion move(QImage &frame, const EllipseGround &ground, const GdiBox &from, const GdiBox &to,
                 const QColor &pen, const QColor &brush, int rimWidth);

    // What one row shows: pieces [edge[i], edge[i + 1]) in paint token[i] (1 the pen,
    // 2 the brush), the ground elsewhere.
    struct Row
    {
        int pieces = 0;
        std::array<int, 9> edge{};
        std::array<std::uint8_t, 8> token{};
    };

private:
    struct Drawn
    {
        GdiBox box;
        int rimWidth = 0;
        int width = 0;
        int height = 0;
        bool brushIsPen = false;
        int top = 0; // the row of rows[0]
        std::vector<Row> rows;

        bool operator==(const Drawn &other) const
        {
            return box == other.box && rimWidth == other.rimWidth && width == other.width &&
                   height == other.height && brushIsPen == other.brushIsPen;
        }
    };

    static void fillRows(Drawn &drawn);

    Drawn m_was;
    Drawn m_now;
};
