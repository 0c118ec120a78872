#pragma once

#include "eye/gdibox.h"
#include "eye/rowspan.h"

#include <QRgb>
#include <array>
#include <vector>

// What drawing an ellipse paints on one row: the pen over each pen span, then the
// brush over the brush span. Spans lie within the image's columns.
struct EllipseRow
{
    std::array<RowSpan, 3> pen;
    RowSpan brush;
};

// An ellipse inscribed in a box, rimmed rimWidth pixels wide, row by row, on an
// image `width` pixels wide.
class EllipseRows
{
public:
    EllipseRows(const GdiBox &box, int rimWidth, int width);

    EllipseRow row(int y) const;
    // Rows from .. to - 1, alike row() for each, each ellipse row worked out once.
    std::vector<EllipseRow> rows(int from, int to) const;
    // A rim too wide for the box leaves no inside: the brush span is painted in the pen.
    bool filledWithPen() const { return m_filledWithPen; }

private:
    struct Coverage
    {
        explicit Coverage(const GdiBox &box);
        RowSpan row(int y) const;

        int top;
        int bottom;
        double cx;
        double cy;
        double rx;
        double ry;
    };

    RowSpan clipped(RowSpan span) const;
    // The inside of a one-pixel rim: strictly inside its row, with neighbours above and below.
    RowSpan inside(RowSpan above, RowSpan here, RowSpan below) const;
    EllipseRow paint(int y, RowSpan above, RowSpan here, RowSpan below) const;

    Coverage m_outer;
    Coverage m_inner;
    bool m_wideRim = false;
    bool m_filledWithPen = false;
    int m_width;
};

// Paints the row's pixels that lie within `within` (columns of the same image) into `line`.
void paintEllipseRow(QRgb *line, const EllipseRow &row, QRgb pen, QRgb brush, RowSpan within);
