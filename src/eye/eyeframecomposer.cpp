/*
 * Brings one eye's frame up to date by the least work its inputs allow: none, a pupil move, a
 * repaint of the marks' areas, or a fresh copy of the layer. m_last records what m_frame holds.
 * The partial paths build on those pixels, so the two must change together.
 */
#include "eye/eyeframecomposer.h"

#include "eye/raster.h"

bool EyeFrameComposer::compose(QSize bitmap, const EyeOutline &outline, const EyeLook &look,
                               QPoint eyeCentre, QPoint pointer, std::optional<int> lidFrame)
{
    const QImage &layer = m_layers.layer(bitmap, outline, look);
    const bool sameGround = m_last && m_last->layer == layer.cacheKey() && m_last->look == look;
    // A still tick asks nothing more.
    if (sameGround && m_last->eyeCentre == eyeCentre && m_last->pointer == pointer &&
        m_last->lidFrame == lidFrame) {
        m_changed = QRegion();
        return false;
    }
    const EyeMarks marks = eyeMarks(layer.size(), look, eyeCentre, pointer, lidFrame);
    if (sameGround && m_last->marks == marks) {
        // The marks came out the same; storing the new inputs lets a repeat of them stop at the
        // first test.
        m_last->eyeCentre = eyeCentre;
        m_last->pointer = pointer;
        m_last->lidFrame = lidFrame;
        m_changed = QRegion();
        return false;
    }
    if (sameGround && !m_last->marks.lid && !marks.lid) {
        // A pupil alone moves: only the pixels between its old and new place change.
        const EllipseGround ground{layer, m_layers.whiteRows(), look.white.rgb()};
        m_changed = movePupil(m_pupilMove, m_frame, ground, m_last->marks.pupil, marks.pupil, look);
        m_last = Drawn{layer.cacheKey(), look, marks, eyeCentre, pointer, lidFrame};
        return !m_changed.isEmpty();
    }
    if (sameGround) {
        // The old marks' area is restored too, or the old pupil and lid would remain.
        m_changed = markedArea(m_last->marks, bitmap) + markedArea(marks, bitmap);
        copyArea(m_frame, layer, m_changed);
    } else {
        // A deep copy keeps the marks out of the cached layer.
        m_frame = layer.copy();
        m_changed = m_frame.rect();
    }
    drawEyeMarks(m_frame, marks, look);
    m_last = Drawn{layer.cacheKey(), look, marks, eyeCentre, pointer, lidFrame};
    return true;
}
