#pragma once

#include <QObject>
#include <QPoint>

class PointerSource;
class QTimer;

// How often the frame tick runs: every 100 ms while anything changes; once a
// tick finds nothing changed and no blink under way, a slow poll that catches
// pointer warps, while the pointer source watches for motion to wake it.
class FrameTickPace : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFrameInterval = 100;
    // Each poll wakes the program twice (the timer, then the pointer query's reply): one
    // poll every two seconds keeps a still desktop to one wake-up a second.
    static constexpr int kIdlePollInterval = 2000;

    // Paces `tick`, which it sets to the frame interval.
    explicit FrameTickPace(QTimer *tick, QObject *parent = nullptr);

    void setPointerSource(PointerSource *pointer);
    PointerSource *pointerSource() const { return m_pointer; }
    bool isIdle() const { return m_idle; }

    // After a tick that drew its frames with the pointer at `pointer`.
    void settle(bool framesChanged, bool blinking, QPoint pointer);
    // Something the frames depend on changed: tick at the frame interval again.
    void wake();

private:
    QTimer *const m_tick;
    PointerSource *m_pointer = nullptr;
    QPoint m_lastPointer;
    bool m_idle = false;
};
