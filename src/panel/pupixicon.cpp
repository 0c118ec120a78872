/*
 * Draws the icon as shapes on a 32-unit grid, once for each of five sizes, so that none of them is
 * a scaled copy of another.
 */
#include "pupixicon.h"

#include <QPainter>
#include <QPixmap>

namespace {
void drawEye(QPainter &painter, const QRectF &white, qreal pupilRadius)
{
    painter.setPen(QPen(QColor(128, 128, 128), 1.2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Keeps the pupil just inside the right edge: for the left eye, 16.5 - 2.6 - 1.2 puts its
    // centre at x 12.7.
    const QPointF pupil(white.right() - pupilRadius - 1.2, white.center().y());
    painter.drawEllipse(pupil, pupilRadius, pupilRadius * 1.3);
}

QPixmap drawIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    drawEye(painter, QRectF(1.5, 2.5, 15, 27), 2.6);
    drawEye(painter, QRectF(16.5, 5, 14, 24), 2.4);
    return pixmap;
}
} // namespace

QIcon pupixIcon()
{
    QIcon icon;
    for (int side : {16, 22, 32, 48, 64})
        icon.addPixmap(drawIcon(side));
    return icon;
}
