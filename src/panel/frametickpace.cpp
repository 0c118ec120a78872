#include "panel/frametickpace.h"

#include "pointer/pointersource.h"

#include <QTimer>

FrameTickPace::FrameTickPace(QTimer *tick, QObject *parent) : QObject(parent), m_tick(tick)
{
    m_tick->setInterval(kFrameInterval);
}

void FrameTickPace::setPointerSource(PointerSource *pointer)
{
    wake();
    m_pointer = pointer;
    connect(m_pointer, &PointerSource::motionSeen, this, &FrameTickPace::wake);
}

void FrameTickPace::settle(bool framesChanged, bool blinking, QPoint pointer)
{
    const bool moved = pointer != m_lastPointer;
    m_lastPointer = pointer;
    if (framesChanged || moved || blinking || !m_pointer || !m_pointer->reportsMotion()) {
        wake();
        return;
    }
    if (m_idle)
        return;
    m_pointer->setMotionWatch(true);
    // A move between the tick's look and the start of the watch raised no motion.
    if (m_pointer->position() != pointer) {
        m_pointer->setMotionWatch(false);
        return;
    }
    m_idle = true;
    m_tick->setInterval(kIdlePollInterval);
}

void FrameTickPace::wake()
{
    if (!m_idle)
        return;
    m_idle = false;
    m_pointer->setMotionWatch(false);
    // Restarts the timer: the next frame comes one frame interval from now.
    m_tick->setInterval(kFrameInterval);
}
