#pragma once

#include "eye/blinkstate.h"
#include "eye/dozelid.h"
#include "eye/eyelook.h"

#include <QObject>
#include <QPoint>
#include <random>

class DozeClock;
class EyePair;
class PointerSource;
class QTimer;

// The eye display's frame loop: the frame tick `Timer1` and the blink timer `Timer2`, the blink
// and the doze under way, the tick's pace and the pointer it reads. It draws the pair it is
// given with what its owner last told it (look, docking, the doze's minutes).
//
// Pace: every 100 ms while anything changes; once a tick finds nothing changed and no blink
// under way, a slow poll that catches pointer warps, while the pointer source watches for
// motion to wake it.
class EyeFrameLoop : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFrameInterval = 100;
    // Each poll wakes the program twice (the timer, then the pointer query's reply): one
    // poll every two seconds keeps a still desktop to one wake-up a second.
    static constexpr int kIdlePollInterval = 2000;
    static constexpr int kFirstBlinkInterval = 10000;

    // Both timers are armed at once; the frame tick draws nothing until the pair is
    // complete and a pointer source is set.
    explicit EyeFrameLoop(EyePair *eyes, QObject *parent = nullptr);
    ~EyeFrameLoop() override;

    void seed(std::mt19937::result_type seed) { m_random.seed(seed); }
    void setPointerSource(PointerSource *pointer);
    void setLook(const EyeLook &look);
    // The right eye is kept against the left one by every tick.
    void setDocked(bool docked);
    // Random blinking on or off: `Timer2` runs with the interval it last had. A blink
    // under way goes on.
    void setRandomBlinking(bool on);
    // A blink at the next frame; one under way goes on unchanged.
    void startBlink();
    // Still minutes before the eyes doze, 0 never; switched off, dozing eyes open.
    void setDozeMinutes(int minutes);
    // Something the frames depend on changed: tick at the frame interval again.
    void wake();

    // One frame tick: the owner's first step (tickStarting), docking, both eyes' frames, the
    // blink's and the doze's advance, and the pace.
    void Timer1Timer(); // Timer1, every 100 ms
    // A blink or a wink, at random, and the next interval.
    void Timer2Timer(); // Timer2

    // The tick runs slowly, waiting for word of the pointer's motion.
    bool isIdle() const { return m_idle; }
    // A blink is under way and shows on the coming frames.
    bool isBlinking() const { return FBlink.FBlinking; }
    // The eyes have dozed off and their lids are all the way down.
    bool isAsleep() const { return FDozeLid.isClosed(); }

signals:
    // A tick begins, before anything is drawn.
    void tickStarting();

private:
    void settle(bool framesChanged, QPoint pointer);
    void dozeOff();
    int random(int n);

    EyePair *const m_eyes;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    DozeClock *m_doze = nullptr;
    PointerSource *m_pointer = nullptr;
    BlinkState FBlink;
    DozeLid FDozeLid;
    EyeLook m_look;
    bool m_docked = true;
    QPoint m_lastPointer;
    bool m_idle = false;
    std::mt19937 m_random;
};
