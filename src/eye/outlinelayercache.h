#pragma once

#include "eye/eyelook.h"
#include "eye/outline.h"

#include <QImage>
#include <QSize>

// One eye's outline layer, drawn again only when the bitmap size, the outline,
// the eye's white or the outline width changes.
class OutlineLayerCache
{
public:
    const QImage &layer(QSize bitmap, const EyeOutline &outline, const EyeLook &look);

private:
    QSize m_bitmap;
    EyeOutline m_outline;
    QColor m_white;
    int m_outlineWidth = 0;
    QImage m_layer;
};
