/*
 * Builds an eye's frame in two layers: the outline on white, then the marks, which are the pupil
 * and, during a blink, the lid. The marks are first worked out as plain boxes, so the same values
 * serve for drawing, for comparing and for telling which pixels a drawing may touch. A caller can
 * keep the outline layer and compose many frames from it, or move the pupil alone on an existing
 * frame.
 */
#include "eye/framerenderer.h"

#include "eye/eyelid.h"
#include "eye/pupil.h"
#include "eye/raster.h"

QImage composeOutlineLayer(QSize bitmap, const EyeOutline &outline, const EyeLook &look)
{
    QImage layer(bitmap, QImage::Format_RGB32);
    layer.fill(Qt::white);
    drawOutline(layer, outline, look.outlineWidth, look.white);
    return layer;
}

EyeMarks eyeMarks(QSize bitmap, const EyeLook &look, QPoint eyeCentre, QPoint pointer,
                  std::optional<int> lidFrame)
{
    EyeMarks marks{pupilBox(bitmap, look.pupilSize, look.pupilRatio, eyeCentre, pointer), {}};
    // The test is for a frame being present, not for its value, so frame 0 still gives a lid.
    if (lidFrame)
        marks.lid = eyelidBox(bitmap, *lidFrame, look.lidOverhang);
    return marks;
}

namespace {
// The pupil's and the lid's rims.
const QColor kRim = Qt::black;
} // namespace

void drawEyeMarks(QImage &frame, const EyeMarks &marks, const EyeLook &look)
{
    drawEllipse(frame, marks.pupil, kRim, look.pupil, look.rimWidth);
    if (marks.lid)
        drawEllipse(frame, *marks.lid, kRim, look.lid, look.rimWidth);
}

QRegion movePupil(EllipseMove &move, QImage &frame, const EllipseGround &outlineLayer,
                  const GdiBox &from, const GdiBox &to, const EyeLook &look)
{
    // Rim, fill and rim width must match those in drawEyeMarks, or a moved pupil would differ from
    // one drawn afresh.
    return move.move(frame, outlineLayer, from, to, kRim, look.pupil, look.rimWidth);
}

QRegion markedArea(const EyeMarks &marks, QSize bitmap)
{
    // Each ellipse stays within its box.
    QRegion area(marks.pupil.pixels());
    if (marks.lid)
        area += marks.lid->pixels();
    // A box may reach past the bitmap, where drawing is clipped.
    return area & QRect(QPoint(0, 0), bitmap);
}

QImage composeEyeFrame(const QImage &outlineLayer, const EyeLook &look, QPoint eyeCentre,
                       QPoint pointer, std::optional<int> lidFrame)
{
    // The copy shares its pixels until drawing first writes to it, so the caller's layer stays
    // unchanged.
    QImage frame = outlineLayer;
    drawEyeMarks(frame, eyeMarks(frame.size(), look, eyeCentre, pointer, lidFrame), look);
    return frame;
}

QImage composeEyeFrame(QSize bitmap, const EyeOutline &outline, const EyeLook &look,
                       QPoint eyeCentre, QPoint pointer, std::optional<int> lidFrame)
{
    return composeEyeFrame(composeOutlineLayer(bitmap, outline, look), look, eyeCentre, pointer,
                           lidFrame);
}

std::optional<int> eyelidFrame(const BlinkState &blink, EyeSide side)
{
    if (!blink.FBlinking || (side == EyeSide::Right && !blink.FBlinkBoth))
        return std::nullopt;
    return blink.FBlinkFrame;
}
