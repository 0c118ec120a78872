/*
 * Paints three small pictures in code, so they need no image files. Each public function starts
 * from the transparent square that blank makes and paints in layers, later shapes covering earlier
 * ones, so the order of the calls decides what stays visible. Coordinates are pixels from the top
 * left corner.
 */
#include "fontviewer/viewerglyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap holds undefined pixels; without the fill, the parts left unpainted would show
    // garbage.
    pixmap.fill(Qt::transparent);
    return pixmap;
}
} // namespace

QIcon tableGlyph()
{
    QPixmap pixmap = blank(16);
    QPainter p(&pixmap);
    p.fillRect(1, 2, 14, 12, Qt::white);
    p.fillRect(1, 2, 14, 3, QColor(0, 0, 128));
    p.setPen(QColor(64, 64, 64));
    // An outline drawn with a one-pixel pen covers one pixel more each way than its size: 13 by 11
    // here frames the 14 by 12 fill exactly.
    p.drawRect(1, 2, 13, 11);
    for (const int y : {8, 11})
        p.drawLine(1, y, 14, y);
    p.drawLine(6, 5, 6, 13);
    return QIcon(pixmap);
}

QIcon printerGlyph()
{
    QPixmap pixmap = blank(16);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.fillRect(4, 1, 8, 6, Qt::white); // paper going in
    p.drawRect(4, 1, 7, 5);
    p.fillRect(1, 6, 14, 6, QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 5);
    p.fillRect(12, 8, 2, 1, QColor(0, 160, 0)); // lamp
    p.fillRect(4, 10, 8, 5, Qt::white);         // paper coming out
    p.drawRect(4, 10, 7, 4);
    p.drawLine(6, 12, 9, 12);
    return QIcon(pixmap);
}

QPixmap viewerPicture()
{
    QPixmap pixmap = blank(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A page with a folded corner.
    QPainterPath page;
    page.moveTo(5, 1.5);
    page.lineTo(21, 1.5);
    page.lineTo(27.5, 8);
    page.lineTo(27.5, 30.5);
    page.lineTo(5, 30.5);
    page.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(21, 1.5), QPointF(21, 8), QPointF(27.5, 8)}));
    // The letter F, drawn as strokes so it looks the same whatever fonts exist.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(0, 0, 160);
    p.fillRect(10, 8, 4, 18, ink);
    p.fillRect(10, 8, 12, 4, ink);
    p.fillRect(10, 15, 9, 3, ink);
    return pixmap;
}
