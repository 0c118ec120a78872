#pragma once

#include <functional>

// Random(n): a uniformly distributed integer from 0 to n - 1.
using RandomFunction = std::function<int(int)>;

// The blink under way. Between blinks it is {false, 0, true}.
struct BlinkState
{
    bool FBlinking = false;
    int FBlinkFrame = 0;  // eyelid frame, 0 to 20 in steps of 2
    bool FBlinkBoth = true;  // false during a wink: only the left eye shows the lid

    // Starts a blink at the next frame; a blink under way goes on unchanged.
    void start() { FBlinking = true; }
    // One frame tick's advance, after both eyes were drawn.
    void advance();
};

// The blink timer's tick: draws the next interval first, then whether this blink
// is a wink. Returns the next interval in milliseconds (10 to 39 s).
int blinkTimerTick(BlinkState &state, const RandomFunction &random);
