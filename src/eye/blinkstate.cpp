#include "eye/blinkstate.h"

void BlinkState::advance()
{
    // The renderer advances only during a blink; between blinks the state stays open.
    if (!FBlinking)
        return;
    FBlinkFrame += 2;
    if (FBlinkFrame > 20) {
        FBlinkFrame = 0;
        FBlinking = false;
        FBlinkBoth = true;
    }
}

int blinkTimerTick(BlinkState &state, const RandomFunction &random)
{
    // The interval is drawn before the wink, so a seeded run repeats the same schedule.
    const int interval = (random(30) + 10) * 1000;
    state.FBlinking = true;
    if (random(60) == 1)
        state.FBlinkBoth = false;
    return interval;
}
