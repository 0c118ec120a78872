#pragma once

#include <QRect>
#include <vector>

class QImage;
class QWidget;

// Puts an eye's frames straight onto its native X11 window: one image request
// per changed area on a graphics context made once, with no clip to set and no
// round trip. Where the server shares memory with the program, the pixels wait
// for it in a segment of the frame's size and each request only names its area;
// elsewhere they travel in the request. The toolkit's own painting still serves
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

    // Whether the shared segment holds a frame of this size, made afresh if not.
    bool sharesFrame(const QImage &frame);
    void releaseSegment();
    void putThroughSegment(const QImage &frame, const QRect &rect);
    void putThroughSocket(const QImage &frame, const QRect &rect);

    QWidget *const m_window;
    Support m_support = Support::Unknown;
    unsigned m_gc = 0;
    unsigned m_depth = 0;
    std::vector<unsigned char> m_rows; // an area narrower than the frame, row after row

    Support m_sharing = Support::Unknown;
    unsigned m_segment = 0; // the server's name for it
    unsigned char *m_shared = nullptr;
    QSize m_sharedSize;
};
