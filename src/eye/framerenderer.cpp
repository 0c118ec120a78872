/*
 * Paints an eye from back to front: the outline layer, then the pupil, then the lid, which
 * therefore covers the pupil during a blink.
 */
#include "eye/framerenderer.h"

#include "eye/eyelid.h"
#include "eye/pupil.h"
#include "eye/raster.h"

QImage composeOutlineLayer(QSize bitmap, const EyeOutline &outline, const EyeLook &look)
{
    QImage layer(bitmap, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the area around the outline must be filled too.
    layer.fill(Qt::white);
    drawOutline(layer, outline, look.outlineWidth, look.white);
    return layer;
}

QImage composeEyeFrame(const QImage &outlineLayer, const EyeLook &look, QPoint eyeCentre,
                       QPoint pointer, std::optional<int> lidFrame)
{
    // QImage shares its pixels until one copy is written, so drawing on the frame leaves the
    // caller's layer unchanged and reusable.
    QImage frame = outlineLayer;
    const GdiBox pupil =
        pupilBox(frame.size(), look.pupilSize, look.pupilRatio, eyeCentre, pointer);
    drawEllipse(frame, pupil, Qt::black, look.pupil, look.rimWidth);
    if (lidFrame) {
        if (const auto lid = eyelidBox(frame.size(), *lidFrame, look.lidOverhang))
            drawEllipse(frame, *lid, Qt::black, look.lid, look.rimWidth);
    }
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
    // No value means no lid, while frame 0 is a value: a blink just started already draws its
    // first lid.
    if (!blink.FBlinking || (side == EyeSide::Right && !blink.FBlinkBoth))
        return std::nullopt;
    return blink.FBlinkFrame;
}
