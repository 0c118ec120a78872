/*
 * Keeps the last outline layer with the inputs it was drawn from, so a change of pupil or lid
 * alone redraws nothing.
 */
#include "eye/outlinelayercache.h"

#include "eye/framerenderer.h"
#include "eye/raster.h"

const QImage &OutlineLayerCache::layer(QSize bitmap, const EyeOutline &outline, const EyeLook &look)
{
    if (m_layer.isNull() || bitmap != m_bitmap || outline != m_outline || look.white != m_white ||
        look.outlineWidth != m_outlineWidth) {
        m_bitmap = bitmap;
        m_outline = outline;
        m_white = look.white;
        m_outlineWidth = look.outlineWidth;
        m_layer = composeOutlineLayer(bitmap, outline, look);
        // Measured in the same branch as the drawing, so the runs match the layer.
        m_whiteRows = plainRuns(m_layer, look.white.rgb());
    }
    return m_layer;
}
