#pragma once

#include "pointer/pointersource.h"

// An X11 query stand-in: a place the test sets, and the watch it was given.
class StandInPointer : public PointerSource
{
    Q_OBJECT

public:
    using PointerSource::PointerSource;

    QPoint position() override { return place; }
    bool reportsMotion() const override { return true; }
    void setMotionWatch(bool on) override { watched = on; }

    // Moves the pointer as raw motion would, waking a watcher.
    void move(QPoint to)
    {
        place = to;
        if (watched)
            emit motionSeen();
    }

    QPoint place{1, 1};
    bool watched = false;
};
