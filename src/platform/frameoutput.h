#pragma once

#include <QRect>
#include <vector>

class QImage;
class QWidget;

// Puts an eye's frames straight onto its native X11 window: one image request
// per changed area on a graphics context made once, with no shared-memory segment to
// wait for and no clip to set, so a moving frame costs the X server one request
// and the program no round trip. The toolkit's own painting still serves
// exposures; the caller keeps the window's backing store equal to the screen.
class X11FrameOutput
{
public:
    explicit X11FrameOutput(QWidget *window);
    ~X11FrameOutput();
    X11FrameOutput(const X11FrameOutput &) = delete;
    X11FrameOutput &operator=(const X11FrameOutput &) = delete;

    // Whether put() can show `frame` (device pixels) now: an X11 window on screen
    // whose pixels are laid out as the frame's, 32-bit 0xRRGGBB words in the host's order.
    bool canPut(const QImage &frame);
    // Sends the frame's pixels in `area` to the same place on the window; call only after canPut().
    void put(const QImage &frame, const QRect &area);

private:
    enum class Support { Unknown, Yes, No };

    QWidget *const m_window;
    Support m_support = Support::Unknown;
    unsigned m_gc = 0;
    unsigned m_depth = 0;
    std::vector<unsigned char> m_rows; // an area narrower than the frame, row after row
};
