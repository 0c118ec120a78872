#include "eye/dozelid.h"

void DozeLid::dozeOff()
{
    if (!frame)
        frame = 0;
}

void DozeLid::advance()
{
    if (frame && *frame < kClosedFrame)
        ++*frame;
}

void DozeLid::wake(BlinkState &blink)
{
    if (!frame)
        return;
    // Frames f and 20 - f show the same depth: the blink goes on up from there.
    blink.FBlinking = true;
    blink.FBlinkFrame = 20 - *frame;
    blink.FBlinkBoth = true;
    frame.reset();
}

std::optional<qint64> dozeDelay(int minutes, qint64 stillMs)
{
    if (minutes <= 0)
        return std::nullopt;
    const qint64 spell = qint64(minutes) * 60 * 1000;
    return stillMs >= spell ? 0 : spell - stillMs;
}
