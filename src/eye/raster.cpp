/*
 * Draws the eye's shapes into 32-bit images and handles their pixels row by row. Ellipses are
 * written directly as pixel words from computed rows, while the outline polygon goes through
 * QPainter. The copying and scanning helpers work on whole pixel words too, so they depend on the
 * image depth that they assert.
 */
#include "eye/raster.h"

#include "eye/ellipserows.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

QColor colorFromBgr(int bgr)
{
    // For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

int bgrFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Expects a Format_RGB32 image (the eye bitmap's format; the ARGB32 layouts work alike with
// opaque colours): pixels are written as whole QRgb words.
void drawEllipse(QImage &image, const GdiBox &box, const QColor &pen, const QColor &brush,
                 int rimWidth)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
             image.format() == QImage::Format_ARGB32_Premultiplied);
    const EllipseRows rows(box, rimWidth, image.width());
    const QRgb penRgb = pen.rgb();
    const QRgb brushRgb = rows.filledWithPen() ? penRgb : brush.rgb();
    const RowSpan columns{0, image.width() - 1};
    // Row i of the painted list lands on image row top + i, so both must start from the same
    // clipped top: a box with y1 = -3 starts at row 0.
    const int top = std::max(box.y1, 0);
    const std::vector<EllipseRow> painted = rows.rows(top, std::min(box.y2, image.height()));
    for (size_t i = 0; i < painted.size(); ++i)
        paintEllipseRow(reinterpret_cast<QRgb *>(image.scanLine(top + int(i))), painted[i], penRgb,
                        brushRgb, columns);
}

void drawOutline(QImage &image, const EyeOutline &outline, int penWidth, const QColor &brush)
{
    QPainter painter(&image);
    // Without blended edge pixels, the fill keeps its exact colour, which plainRuns looks for.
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
        // memcpy checks no bounds, so each rectangle is cut to the image first; one wholly outside
        // becomes empty and its loop runs zero times.
        rect &= to.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(to.scanLine(y) + rect.left() * 4, from.constScanLine(y) + rect.left() * 4,
                        rect.width() * 4);
    }
}

std::vector<RowSpan> plainRuns(const QImage &image, QRgb colour)
{
    Q_ASSERT(image.depth() == 32);
    std::vector<RowSpan> runs(image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        RowSpan &longest = runs[y];
        for (int x = 0; x < image.width();) {
            // The whole word is compared, alpha included, so the colour must carry the alpha
            // stored in the image.
            if (line[x] != colour) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < image.width() && line[x] == colour)
                ++x;
            // An empty span counts as length 0, so the first run found is taken. On a tie the
            // leftmost stays: after 2..4, a run 7..9 is also 3 long and changes nothing.
            if (x - first > longest.last - longest.first + 1)
                longest = {first, x - 1};
        }
    }
    return runs;
}
