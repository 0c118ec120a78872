#pragma once

#include <QObject>
#include <QPoint>

// Where the frame tick learns the pointer's place on the whole screen.
class PointerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The pointer's latest known place on the screen, in device pixels.
    virtual QPoint position() = 0;
    // True when the source can report motion through motionSeen(), so that a
    // tick that found nothing changed may sleep until then.
    virtual bool reportsMotion() const = 0;
    // Asks for one motionSeen() at the next motion (true), or stops asking (false).
    virtual void setMotionWatch(bool on) = 0;

signals:
    // The pointer moved, or a new position arrived, while watched.
    void motionSeen();
};
