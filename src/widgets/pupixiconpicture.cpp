/*
 * Draws a pair of eyes from one table of figures, through QPainter into an image or as SVG
 * ellipses. Both ways take the pupil's place from pupilCentre and draw each white before its
 * pupil, which would otherwise be covered. A new shape has to be added to both functions, as only
 * the figures are shared.
 */
#include "widgets/pupixiconpicture.h"

#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace {
// Drawn on a 32 × 32 grid; the painted icon and the SVG both come from these figures.
constexpr qreal kGrid = 32;
constexpr qreal kOutlineWidth = 1.2;
constexpr QRgb kOutline = 0xff808080;
constexpr qreal kPupilStretch = 1.3;

struct IconEye
{
    QRectF white;
    qreal pupilRadius;
};

// The left white ends at 1.5 + 15 = 16.5, exactly where the right one starts; changing one
// rectangle means moving the other.
constexpr IconEye kEyes[] = {
    {QRectF(1.5, 2.5, 15, 27), 2.6},
    {QRectF(16.5, 5, 14, 24), 2.4},
};

// Looking right: the pupil touches the inside of the outline.
QPointF pupilCentre(const IconEye &eye)
{
    // For the left eye this is x = 16.5 - 2.6 - 1.2 = 12.7 and y = 16.
    return {eye.white.right() - eye.pupilRadius - kOutlineWidth, eye.white.center().y()};
}

// Six significant digits hide binary rounding noise, and the decimal point is a dot in every
// locale, as SVG requires.
QByteArray number(qreal value)
{
    return QByteArray::number(value, 'g', 6);
}
} // namespace

QImage pupixIconImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on grid units are used: a side of 64 doubles everything, so the outline becomes
    // 2.4 pixels wide.
    painter.scale(side / kGrid, side / kGrid);
    for (const IconEye &eye : kEyes) {
        // Set again for each eye, because the previous pupil left no pen and a black brush.
        painter.setPen(QPen(QColor::fromRgba(kOutline), kOutlineWidth));
        painter.setBrush(Qt::white);
        painter.drawEllipse(eye.white);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(pupilCentre(eye), eye.pupilRadius, eye.pupilRadius * kPupilStretch);
    }
    return image;
}

QByteArray pupixIconSvg()
{
    const QByteArray grid = number(kGrid);
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     grid + "\" height=\"" + grid + "\" viewBox=\"0 0 " + grid + " " + grid +
                     "\">\n";
    // name() gives #rrggbb without the alpha, which loses nothing while kOutline is opaque.
    const QByteArray outline = QColor::fromRgba(kOutline).name().toLatin1();
    for (const IconEye &eye : kEyes) {
        const QPointF centre = eye.white.center();
        // SVG takes a centre and radii instead of a rectangle: the left white becomes 9, 16 and
        // 7.5, 13.5.
        svg += "  <ellipse cx=\"" + number(centre.x()) + "\" cy=\"" + number(centre.y()) +
               "\" rx=\"" + number(eye.white.width() / 2) + "\" ry=\"" +
               number(eye.white.height() / 2) + "\" fill=\"#ffffff\" stroke=\"" + outline +
               "\" stroke-width=\"" + number(kOutlineWidth) + "\"/>\n";
        const QPointF pupil = pupilCentre(eye);
        svg += "  <ellipse cx=\"" + number(pupil.x()) + "\" cy=\"" + number(pupil.y()) +
               "\" rx=\"" + number(eye.pupilRadius) + "\" ry=\"" +
               number(eye.pupilRadius * kPupilStretch) + "\" fill=\"#000000\"/>\n";
    }
    return svg + "</svg>\n";
}
