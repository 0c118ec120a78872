#include "frameloop/eyeframeloop.h"

#include "eye/eyepair.h"
#include "frameloop/dozeclock.h"
#include "pointer/pointersource.h"

#include <QTimer>

EyeFrameLoop::EyeFrameLoop(EyePair *eyes, QObject *parent) : QObject(parent), m_eyes(eyes)
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kFrameInterval);
    connect(Timer1, &QTimer::timeout, this, &EyeFrameLoop::Timer1Timer);
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kFirstBlinkInterval);
    connect(Timer2, &QTimer::timeout, this, &EyeFrameLoop::Timer2Timer);
    Timer2->start();
    m_doze = new DozeClock(this);
    connect(m_doze, &DozeClock::dozedOff, this, &EyeFrameLoop::dozeOff);
    connect(m_eyes, &EyePair::placeChanged, this, &EyeFrameLoop::wake);
}

EyeFrameLoop::~EyeFrameLoop() = default;

void EyeFrameLoop::setPointerSource(PointerSource *pointer)
{
    wake();
    m_pointer = pointer;
    connect(m_pointer, &PointerSource::motionSeen, this, &EyeFrameLoop::wake);
}

void EyeFrameLoop::setLook(const EyeLook &look)
{
    m_look = look;
    wake();
}

void EyeFrameLoop::setDocked(bool docked)
{
    m_docked = docked;
    wake();
}

void EyeFrameLoop::setRandomBlinking(bool on)
{
    if (on)
        Timer2->start(); // keeps the interval it last had
    else
        Timer2->stop();
}

void EyeFrameLoop::startBlink()
{
    FBlink.start();
    wake();
}

void EyeFrameLoop::setDozeMinutes(int minutes)
{
    m_doze->setMinutes(minutes);
    if (!minutes)
        FDozeLid.wake(FBlink);
    wake();
}

void EyeFrameLoop::Timer1Timer()
{
    // Ticks may arrive while an error box runs during start-up.
    if (!m_eyes->isComplete() || !m_pointer)
        return;

    emit tickStarting();
    if (m_docked)
        m_eyes->dock();
    else
        m_eyes->undock();

    const QPoint pointer = m_pointer->position();
    // The first motion opens dozing eyes.
    if (m_doze->look(pointer))
        FDozeLid.wake(FBlink);
    const bool changed = m_eyes->showFrames(m_look, pointer, FBlink, FDozeLid);
    FBlink.advance();
    FDozeLid.advance();
    // Closed lids change nothing more: the tick rests as on any still desktop.
    settle(changed, pointer);
}

void EyeFrameLoop::settle(bool framesChanged, QPoint pointer)
{
    const bool moved = pointer != m_lastPointer;
    m_lastPointer = pointer;
    if (framesChanged || moved || FBlink.FBlinking || !m_pointer->reportsMotion()) {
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
    Timer1->setInterval(kIdlePollInterval);
}

void EyeFrameLoop::wake()
{
    if (!m_idle)
        return;
    m_idle = false;
    m_pointer->setMotionWatch(false);
    // Restarts the timer: the next frame comes one frame interval from now.
    Timer1->setInterval(kFrameInterval);
}

void EyeFrameLoop::Timer2Timer()
{
    // Dozing eyes do not blink.
    if (FDozeLid.isDown())
        return;
    Timer2->setInterval(blinkTimerTick(FBlink, [this](int n) { return random(n); }));
    wake();
}

void EyeFrameLoop::dozeOff()
{
    // The blink under way gives way to the doze's lid.
    FBlink = BlinkState();
    FDozeLid.dozeOff();
    wake();
}

int EyeFrameLoop::random(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}
