#include "eye/ellipserows.h"

#include <algorithm>
#include <cmath>

EllipseRows::Coverage::Coverage(const GdiBox &box)
    : top(box.y1), bottom(box.y2), cx((box.x1 + box.x2) / 2.0), cy((box.y1 + box.y2) / 2.0),
      rx((box.x2 - box.x1) / 2.0), ry((box.y2 - box.y1) / 2.0)
{
}

// A row is inside where its band [y, y + 1] comes nearer the centre than ry; a column where
// its pixel centre lies within half a pixel of the ellipse's width at that distance.
// At the widest row this gives exactly the box's first and last column.
RowSpan EllipseRows::Coverage::row(int y) const
{
    if (rx <= 0 || ry <= 0 || y < top || y >= bottom)
        return {};
    double dy = 0;
    if (cy < y)
        dy = y - cy;
    else if (cy > y + 1)
        dy = cy - (y + 1);
    if (dy >= ry)
        return {};
    const double t = dy / ry;
    const double w = rx * std::sqrt(1 - t * t);
    return {static_cast<int>(std::floor(cx - w - 1)) + 1, static_cast<int>(std::ceil(cx + w)) - 1};
}

namespace {
GdiBox insetBox(const GdiBox &box, int rimWidth)
{
    const int inset = rimWidth - 1;
    return {box.x1 + inset, box.y1 + inset, box.x2 - inset, box.y2 - inset};
}
} // namespace

// A wider rim is the ring between the ellipse and one inset by rimWidth - 1, in the pen,
// then the inset ellipse, whose own one-pixel rim ends the wide one.
EllipseRows::EllipseRows(const GdiBox &box, int rimWidth, int width)
    : m_outer(box), m_inner(insetBox(box, std::max(rimWidth, 1))), m_width(width)
{
    if (rimWidth > 1) {
        const int inset = rimWidth - 1;
        if (box.x2 - box.x1 <= 2 * inset || box.y2 - box.y1 <= 2 * inset)
            m_filledWithPen = true;
        else
            m_wideRim = true;
    }
}

RowSpan EllipseRows::clipped(RowSpan span) const
{
    return {std::max(span.first, 0), std::min(span.last, m_width - 1)};
}

RowSpan EllipseRows::inside(RowSpan above, RowSpan here, RowSpan below) const
{
    return clipped({std::max({here.first + 1, above.first, below.first}),
                    std::min({here.last - 1, above.last, below.last})});
}

// `above`, `here` and `below` are the rows y - 1, y and y + 1 of the ellipse whose
// one-pixel rim bounds the brush: the inset one under a wider rim.
EllipseRow EllipseRows::paint(int y, RowSpan above, RowSpan here, RowSpan below) const
{
    if (!m_wideRim)
        return {{clipped(here), RowSpan(), RowSpan()}, inside(above, here, below)};
    const RowSpan outer = m_outer.row(y);
    if (here.isEmpty())
        return {{clipped(outer), RowSpan(), RowSpan()}, RowSpan()};
    return {{clipped({outer.first, here.first - 1}), clipped({here.last + 1, outer.last}),
             clipped(here)},
            inside(above, here, below)};
}

EllipseRow EllipseRows::row(int y) const
{
    const Coverage &rim = m_wideRim ? m_inner : m_outer;
    return paint(y, rim.row(y - 1), rim.row(y), rim.row(y + 1));
}

std::vector<EllipseRow> EllipseRows::rows(int from, int to) const
{
    std::vector<EllipseRow> rows;
    if (from >= to)
        return rows;
    rows.reserve(to - from);
    const Coverage &rim = m_wideRim ? m_inner : m_outer;
    RowSpan above = rim.row(from - 1);
    RowSpan here = rim.row(from);
    for (int y = from; y < to; ++y) {
        const RowSpan below = rim.row(y + 1);
        rows.push_back(paint(y, above, here, below));
        above = here;
        here = below;
    }
    return rows;
}

void paintEllipseRow(QRgb *line, const EllipseRow &row, QRgb pen, QRgb brush, RowSpan within)
{
    const auto fill = [&](RowSpan span, QRgb colour) {
        const int from = std::max(span.first, within.first);
        const int to = std::min(span.last, within.last);
        if (from <= to)
            std::fill(line + from, line + to + 1, colour);
    };
    for (const RowSpan &span : row.pen)
        fill(span, pen);
    fill(row.brush, brush);
}
