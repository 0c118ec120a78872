#pragma once

#include "eye/eyelook.h"
#include "eye/outline.h"
#include "eye/rowspan.h"

#include <QImage>
#include <QSize>
#include <vector>

// One eye's outline layer, drawn again only when the bitmap size, the outline,
// the eye's white or the outline width changes, with the run of the eye's white in each
// of its rows.
class OutlineLayerCache
{
public:
    const QImage &layer(QSize bitmap, const EyeOutline &outline, const EyeLook &look);
    // The longest run of the eye's white in each row of the last layer.
    const std::vector<RowSpan> &whiteRows() const { return m_whiteRows; }

private:
    QSize m_bitmap;
    EyeOutline m_outline;
    QColor m_white;
    int m_outlineWidth = 0;
    QImage m_layer;
    std::vector<RowSpan> m_whiteRows;
};
