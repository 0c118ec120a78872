#include "platform/frameoutput.h"

// On Windows the toolkit's backing store puts each frame on the screen.
class FrameOutput::Native
{
};

FrameOutput::FrameOutput(QWidget *)
{
}

FrameOutput::~FrameOutput() = default;

bool FrameOutput::canPut(const QImage &)
{
    return false;
}

void FrameOutput::put(const QImage &, const QRect &)
{
}
