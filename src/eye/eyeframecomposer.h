#pragma once

#include "eye/outlinelayercache.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <optional>

// One eye's frames, composed only when something they are drawn from changed.
class EyeFrameComposer
{
public:
    // Composes the frame for these inputs unless they equal the last ones.
    // Returns whether a new frame was composed.
    bool compose(QSize bitmap, const EyeOutline &outline, const EyeLook &look, QPoint eyeCentre,
                 QPoint pointer, std::optional<int> lidFrame);
    const QImage &frame() const { return m_frame; }

private:
    struct Inputs
    {
        qint64 layer = 0;
        EyeLook look;
        QPoint eyeCentre;
        QPoint pointer;
        std::optional<int> lidFrame;

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    OutlineLayerCache m_layers;
    std::optional<Inputs> m_last;
    QImage m_frame;
};
