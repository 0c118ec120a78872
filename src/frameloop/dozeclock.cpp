#include "frameloop/dozeclock.h"

#include "eye/dozelid.h"

DozeClock::DozeClock(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DozeClock::timeUp);
    m_sinceMotion.start();
}

void DozeClock::setMinutes(int minutes)
{
    m_minutes = minutes;
    m_sinceMotion.restart();
    m_timer.stop();
    arm();
}

bool DozeClock::look(QPoint pointer)
{
    const bool moved = m_looked && pointer != m_pointer;
    m_looked = true;
    m_pointer = pointer;
    if (moved) {
        m_sinceMotion.restart();
        // After the eyes dozed off the timer rests; the move starts the next spell.
        if (!m_timer.isActive())
            arm();
    }
    return moved;
}

void DozeClock::arm()
{
    if (const auto delay = dozeDelay(m_minutes, m_sinceMotion.elapsed()))
        m_timer.start(std::chrono::milliseconds(*delay));
}

// The timer was set for the spell counted from an older move: it waits out the rest.
void DozeClock::timeUp()
{
    const auto delay = dozeDelay(m_minutes, m_sinceMotion.elapsed());
    if (!delay)
        return;
    if (*delay > 0)
        m_timer.start(std::chrono::milliseconds(*delay));
    else
        emit dozedOff();
}
