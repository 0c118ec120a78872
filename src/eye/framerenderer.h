#pragma once

#include "eye/blinkstate.h"
#include "eye/ellipsemove.h"
#include "eye/eyelook.h"
#include "eye/gdibox.h"
#include "eye/outline.h"
#include "eye/eyeside.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <optional>

// The part of an eye's frame that changes only with its outline, its white and
// its outline width: the filled and rimmed outline on a white bitmap.
QImage composeOutlineLayer(QSize bitmap, const EyeOutline &outline, const EyeLook &look);

// What is drawn over the outline layer: the pupil, and the eyelid during a blink on this eye.
struct EyeMarks
{
    GdiBox pupil;
    std::optional<GdiBox> lid;

    friend bool operator==(const EyeMarks &, const EyeMarks &) = default;
};

// The marks on a bitmap of this size, the pupil looking from eyeCentre (the screen
// position of the bitmap's pixel (W / 2, H / 2)) toward pointer, the eyelid at lidFrame.
EyeMarks eyeMarks(QSize bitmap, const EyeLook &look, QPoint eyeCentre, QPoint pointer,
                  std::optional<int> lidFrame);
// Draws the pupil, then the lid over it.
void drawEyeMarks(QImage &frame, const EyeMarks &marks, const EyeLook &look);
// Moves the pupil alone on a frame of the outline layer and marks with no lid, from one
// box to another, writing only the pixels that differ. Returns an area holding them all.
QRegion movePupil(EllipseMove &move, QImage &frame, const EllipseGround &outlineLayer,
                  const GdiBox &from, const GdiBox &to, const EyeLook &look);
// The pixels that drawing the marks may change, within a bitmap of this size.
QRegion markedArea(const EyeMarks &marks, QSize bitmap);

// One eye's frame: the outline layer, the pupil looking from eyeCentre (the
// screen position of the bitmap's pixel (W / 2, H / 2)) toward pointer, and the
// eyelid at lidFrame when a blink shows on this eye.
QImage composeEyeFrame(const QImage &outlineLayer, const EyeLook &look, QPoint eyeCentre,
                       QPoint pointer, std::optional<int> lidFrame);

// Both steps at once.
QImage composeEyeFrame(QSize bitmap, const EyeOutline &outline, const EyeLook &look,
                       QPoint eyeCentre, QPoint pointer, std::optional<int> lidFrame);

// The eyelid frame that the blink under way shows on this eye, if any: a wink
// lids the left eye only.
std::optional<int> eyelidFrame(const BlinkState &blink, EyeSide side);
