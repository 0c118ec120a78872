#pragma once

#include "eye/framerenderer.h"
#include "eye/outlinelayercache.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <optional>

// One eye's frames, composed only when something they are drawn from changed,
// and then only where it changed: while the outline layer and the look stay, a
// new frame writes only the pixels between the pupil's old and new place, and while a lid
// shows, restores the old pupil's and lid's boxes from the layer and draws the new ones.
class EyeFrameComposer
{
public:
    // Composes the frame for these inputs unless they draw the frame already composed.
    // Returns whether the frame changed.
    bool compose(QSize bitmap, const EyeOutline &outline, const EyeLook &look, QPoint eyeCentre,
                 QPoint pointer, std::optional<int> lidFrame);
    const QImage &frame() const { return m_frame; }
    // The pixels the last compose() changed: the whole frame when it started afresh.
    const QRegion &changed() const { return m_changed; }

private:
    struct Drawn
    {
        qint64 layer = 0;
        EyeLook look;
        EyeMarks marks;
        QPoint eyeCentre;
        QPoint pointer;
        std::optional<int> lidFrame;
    };

    OutlineLayerCache m_layers;
    EllipseMove m_pupilMove;
    std::optional<Drawn> m_last;
    QImage m_frame;
    QRegion m_changed;
};
