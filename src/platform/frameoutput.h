#pragma once

#include <QRect>
#include <memory>

class QImage;
class QWidget;

// Puts the changed areas of an eye's frames straight onto its native window, past the
// toolkit's painting, where the platform allows it (X11: one image request per area,
// through shared memory where the server has it). The toolkit's own painting still serves
// exposures; the caller keeps the window's backing store equal to the screen.
class FrameOutput
{
public:
    explicit FrameOutput(QWidget *window);
    ~FrameOutput();
    FrameOutput(const FrameOutput &) = delete;
    FrameOutput &operator=(const FrameOutput &) = delete;

    // Whether put() can show `frame` (device pixels) now: a native window on screen
    // whose pixels are laid out as the frame's, 32-bit 0xRRGGBB words in the host's order.
    bool canPut(const QImage &frame);
    // Sends the frame's pixels in `area` to the same place on the window; call only after canPut().
    void put(const QImage &frame, const QRect &area);

private:
    class Native; // what the platform keeps to put frames: none where the toolkit does
    std::unique_ptr<Native> m_native;
};
