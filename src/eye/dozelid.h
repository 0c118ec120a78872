#pragma once

#include "eye/blinkstate.h"

#include <QtGlobal>
#include <optional>

// The eyelids of a doze: once the eyes doze off they come down one eyelid frame
// a tick, over about a second, to the lowest frame of a blink and stay there;
// waking hands the lid to the blink's rising half at the same depth.
struct DozeLid
{
    static constexpr int kClosedFrame = 10; // the blink's lowest lid

    std::optional<int> frame; // the eyelid frame both eyes show; none while awake

    bool isDown() const { return frame.has_value(); }
    // The lid has come all the way down: nothing changes until the eyes wake.
    bool isClosed() const { return frame == kClosedFrame; }

    // Starts the lid down from the first frame; a lid already down goes on.
    void dozeOff();
    // One frame tick's advance, after both eyes were drawn.
    void advance();
    // The eyes open: `blink` takes the lid up from where it is, both eyes alike.
    void wake(BlinkState &blink);
};

// How long the eyes have yet to stay awake, `stillMs` after the pointer last moved,
// when they doze after `minutes`: 0 once that time has passed, none for 0 minutes.
std::optional<qint64> dozeDelay(int minutes, qint64 stillMs);
