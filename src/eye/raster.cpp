#include "eye/raster.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

int bgrFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

namespace {

// The inside pixels of one row of an ellipse: columns first .. last, empty when first > last.
struct RowSpan
{
    int first = 0;
    int last = -1;
};

class EllipseCoverage
{
public:
    explicit EllipseCoverage(const GdiBox &box)
        : m_top(box.y1), m_bottom(box.y2), m_cx((box.x1 + box.x2) / 2.0),
          m_cy((box.y1 + box.y2) / 2.0), m_rx((box.x2 - box.x1) / 2.0),
          m_ry((box.y2 - box.y1) / 2.0)
    {
    }

    bool isEmpty() const { return m_rx <= 0 || m_ry <= 0; }

    // A row is inside where its band [y, y + 1] comes nearer the centre than ry; a column where
    // its pixel centre lies within half a pixel of the ellipse's width at that distance.
    // At the widest row this gives exactly the box's first and last column.
    RowSpan row(int y) const
    {
        if (isEmpty() || y < m_top || y >= m_bottom)
            return {};
        double dy = 0;
        if (m_cy < y)
            dy = y - m_cy;
        else if (m_cy > y + 1)
            dy = m_cy - (y + 1);
        if (dy >= m_ry)
            return {};
        const double t = dy / m_ry;
        const double w = m_rx * std::sqrt(1 - t * t);
        return {static_cast<int>(std::floor(m_cx - w - 1)) + 1,
                static_cast<int>(std::ceil(m_cx + w)) - 1};
    }

private:
    int m_top;
    int m_bottom;
    double m_cx;
    double m_cy;
    double m_rx;
    double m_ry;
};

} // namespace

// Expects a Format_RGB32 image (the eye bitmap's format; the ARGB32 layouts work alike with
// opaque colours): pixels are written as whole QRgb words.
void drawEllipse(QImage &image, const GdiBox &box, const QColor &pen, const QColor &brush,
                 int rimWidth)
{
    if (rimWidth > 1) {
        // A wider rim: the ring between the ellipse and one inset by rimWidth - 1 in the
        // pen, then the inset ellipse, whose own one-pixel rim ends the wide one.
        const int inset = rimWidth - 1;
        if (box.x2 - box.x1 <= 2 * inset || box.y2 - box.y1 <= 2 * inset) {
            drawEllipse(image, box, pen, pen);
            return;
        }
        const GdiBox innerBox{box.x1 + inset, box.y1 + inset, box.x2 - inset, box.y2 - inset};
        const EllipseCoverage outer(box);
        const EllipseCoverage inner(innerBox);
        const QRgb penRgb = pen.rgb();
        const auto fill = [&](QRgb *line, int from, int to) {
            from = std::max(from, 0);
            to = std::min(to, image.width() - 1);
            if (from <= to)
                std::fill(line + from, line + to + 1, penRgb);
        };
        for (int y = std::max(box.y1, 0); y < std::min(box.y2, image.height()); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            const RowSpan o = outer.row(y);
            const RowSpan i = inner.row(y);
            if (i.first > i.last) {
                fill(line, o.first, o.last);
            } else {
                fill(line, o.first, i.first - 1);
                fill(line, i.last + 1, o.last);
            }
        }
        drawEllipse(image, innerBox, pen, brush);
        return;
    }
    Q_ASSERT(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
             image.format() == QImage::Format_ARGB32_Premultiplied);
    const EllipseCoverage ellipse(box);
    if (ellipse.isEmpty())
        return;

    const QRgb penRgb = pen.rgb();
    const QRgb brushRgb = brush.rgb();
    const int rowFrom = std::max(box.y1, 0);
    const int rowTo = std::min(box.y2, image.height());
    if (rowFrom >= rowTo)
        return;
    // Each row's span is worked out once and serves as the next row's neighbour.
    uchar *bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    RowSpan above = ellipse.row(rowFrom - 1);
    RowSpan here = ellipse.row(rowFrom);
    for (int y = rowFrom; y < rowTo; ++y) {
        const RowSpan below = ellipse.row(y + 1);
        const int from = std::max(here.first, 0);
        const int to = std::min(here.last, image.width() - 1);
        auto *line = reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
        // The rim follows the ellipse itself, not the image's edge: a pixel is rim
        // unless it lies strictly inside its row and has neighbours above and below.
        if (from <= to)
            std::fill(line + from, line + to + 1, penRgb);
        const int fillFrom = std::max({here.first + 1, above.first, below.first, 0});
        const int fillTo = std::min({here.last - 1, above.last, below.last, image.width() - 1});
        if (fillFrom <= fillTo)
            std::fill(line + fillFrom, line + fillTo + 1, brushRgb);
        above = here;
        here = below;
    }
}

void drawOutline(QImage &image, const EyeOutline &outline, int penWidth, const QColor &brush)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(brush);
    const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
    painter.drawPolygon(polygon, Qt::WindingFill);
}

void copyArea(QImage &to, const QImage &from, const QRegion &area)
{
    Q_ASSERT(to.size() == from.size() && to.depth() == 32 && from.depth() == 32);
    for (QRect rect : area) {
        rect &= to.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(to.scanLine(y) + rect.left() * 4, from.constScanLine(y) + rect.left() * 4,
                        rect.width() * 4);
    }
}
