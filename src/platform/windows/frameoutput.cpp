#include "platform/frameoutput.h"

// On Windows the toolkit's backing store puts each frame on the screen.
X11FrameOutput::X11FrameOutput(QWidget *window) : m_window(window)
{
}

X11FrameOutput::~X11FrameOutput() = default;

bool X11FrameOutput::canPut(const QImage &)
{
    return false;
}

void X11FrameOutput::put(const QImage &, const QRect &)
{
}
