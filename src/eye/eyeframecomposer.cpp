/*
 * Saves redrawing an eye by comparing each call's inputs with the last ones, the layer by its
 * cacheKey instead of its pixels.
 */
#include "eye/eyeframecomposer.h"

#include "eye/framerenderer.h"

bool EyeFrameComposer::compose(QSize bitmap, const EyeOutline &outline, const EyeLook &look,
                               QPoint eyeCentre, QPoint pointer, std::optional<int> lidFrame)
{
    const QImage &layer = m_layers.layer(bitmap, outline, look);
    const Inputs inputs{layer.cacheKey(), look, eyeCentre, pointer, lidFrame};
    // An empty m_last equals no inputs, so the first call composes.
    if (m_last == inputs)
        return false;
    m_last = inputs;
    m_frame = composeEyeFrame(layer, look, eyeCentre, pointer, lidFrame);
    return true;
}
