#include "platform/frameoutput.h"
#include "platform/x11/x11connection.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/shm.h>

namespace {
// Whether a window of this depth and visual takes RGB32 scan lines as they are.
bool takesRgb32(xcb_connection_t *connection, uint8_t depth, xcb_visualid_t visual)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst)
        return false;
    bool format = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        format = format || (it.data->depth == depth && it.data->bits_per_pixel == 32 &&
                            it.data->scanline_pad == 32);
    if (!format)
        return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual)
                    continue;
                return d.data->depth == depth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                       v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

// The toolkit does not flush its connection before the event loop waits: the
// frames put during one pass of the loop leave together, in one write, then.
void flushBeforeWaiting(xcb_connection_t *connection)
{
    static bool pending = false;
    static QMetaObject::Connection flush;
    if (!flush) {
        flush = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, qGuiApp, [connection] {
                                     if (pending)
                                         xcb_flush(connection);
                                     pending = false;
                                 });
    }
    pending = true;
}
} // namespace

// One image request per changed area on a graphics context made once, with no clip to set
// and no round trip. Where the server shares memory with the program, the pixels wait for it
// in a segment of the frame's size and each request only names its area; elsewhere they
// travel in the request.
class FrameOutput::Native
{
public:
    explicit Native(QWidget *window) : m_window(window) {}
    ~Native();
    Native(const Native &) = delete;
    Native &operator=(const Native &) = delete;

    bool canPut(const QImage &frame);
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

FrameOutput::FrameOutput(QWidget *window) : m_native(std::make_unique<Native>(window))
{
}

FrameOutput::~FrameOutput() = default;

bool FrameOutput::canPut(const QImage &frame)
{
    return m_native->canPut(frame);
}

void FrameOutput::put(const QImage &frame, const QRect &area)
{
    m_native->put(frame, area);
}

FrameOutput::Native::~Native()
{
    releaseSegment();
    if (m_gc) {
        if (xcb_connection_t *connection = x11Connection())
            xcb_free_gc(connection, m_gc);
    }
}

bool FrameOutput::Native::canPut(const QImage &frame)
{
    // Frames come in the window's device pixels, at every scale.
    if (frame.format() != QImage::Format_RGB32 || !m_window->isVisible() ||
        !m_window->windowHandle() || !m_window->windowHandle()->isExposed())
        return false;
    if (m_support == Support::Unknown) {
        // Looked up once: the window's depth and visual stay for its life.
        m_support = Support::No;
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return false;
        const auto window = static_cast<xcb_window_t>(m_window->winId());
        const auto geometryCookie = xcb_get_geometry(connection, window);
        const auto attributesCookie = xcb_get_window_attributes(connection, window);
        const X11Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, geometryCookie, nullptr));
        const X11Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
        if (geometry && attributes && takesRgb32(connection, geometry->depth, attributes->visual)) {
            m_depth = geometry->depth;
            m_gc = xcb_generate_id(connection);
            const uint32_t noExposures = 0;
            xcb_create_gc(connection, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            m_support = Support::Yes;
        }
    }
    return m_support == Support::Yes;
}

void FrameOutput::Native::put(const QImage &frame, const QRect &area)
{
    const QRect rect = area & frame.rect();
    if (rect.isEmpty())
        return;
    if (sharesFrame(frame))
        putThroughSegment(frame, rect);
    else
        putThroughSocket(frame, rect);
    flushBeforeWaiting(x11Connection());
}

bool FrameOutput::Native::sharesFrame(const QImage &frame)
{
    if (m_sharing == Support::No)
        return false;
    if (m_shared && m_sharedSize == frame.size())
        return true;
    releaseSegment();
    xcb_connection_t *connection = x11Connection();
    if (m_sharing == Support::Unknown) {
        const xcb_query_extension_reply_t *shm = xcb_get_extension_data(connection, &xcb_shm_id);
        m_sharing = shm && shm->present ? Support::Yes : Support::No;
        if (m_sharing == Support::No)
            return false;
    }
    // The server reads the segment in place: a frame costs it no copy through the socket.
    const size_t bytes = static_cast<size_t>(frame.width()) * frame.height() * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        m_sharing = Support::No;
        return false;
    }
    void *address = shmat(id, nullptr, 0);
    m_segment = xcb_generate_id(connection);
    X11Reply<xcb_generic_error_t> error;
    if (address != reinterpret_cast<void *>(-1)) {
        // Asked once per frame size: a server on another machine cannot attach it.
        error.reset(
            xcb_request_check(connection, xcb_shm_attach_checked(connection, m_segment, id, true)));
    }
    // Gone once both sides let go of it, whichever way the program ends.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void *>(-1) || error) {
        if (address != reinterpret_cast<void *>(-1))
            shmdt(address);
        m_segment = 0;
        m_sharing = Support::No;
        return false;
    }
    m_shared = static_cast<unsigned char *>(address);
    m_sharedSize = frame.size();
    return true;
}

void FrameOutput::Native::releaseSegment()
{
    if (!m_shared)
        return;
    // The server keeps its own mapping until it has read every request before the detach.
    if (xcb_connection_t *connection = x11Connection())
        xcb_shm_detach(connection, m_segment);
    shmdt(m_shared);
    m_shared = nullptr;
    m_segment = 0;
    m_sharedSize = QSize();
}

void FrameOutput::Native::putThroughSegment(const QImage &frame, const QRect &rect)
{
    // The segment holds the frame's rows unpadded; only the area's pixels are brought up to date.
    const int stride = frame.width() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(m_shared + y * stride + rect.left() * 4,
                    frame.constScanLine(y) + rect.left() * 4, rect.width() * 4);
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    xcb_shm_put_image(x11Connection(), window, m_gc, static_cast<uint16_t>(frame.width()),
                      static_cast<uint16_t>(frame.height()), static_cast<uint16_t>(rect.left()),
                      static_cast<uint16_t>(rect.top()), static_cast<uint16_t>(rect.width()),
                      static_cast<uint16_t>(rect.height()), static_cast<int16_t>(rect.left()),
                      static_cast<int16_t>(rect.top()), static_cast<uint8_t>(m_depth),
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
}

void FrameOutput::Native::putThroughSocket(const QImage &frame, const QRect &rect)
{
    xcb_connection_t *connection = x11Connection();
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    // The server takes rows of the area's own width: a narrower area is packed first.
    const bool whole = rect.width() == frame.width();
    const int stride = whole ? frame.bytesPerLine() : rect.width() * 4;
    if (!whole) {
        m_rows.resize(static_cast<size_t>(stride) * rect.height());
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(m_rows.data() + y * stride,
                        frame.constScanLine(rect.top() + y) + rect.left() * 4, stride);
    }
    const auto rowData = [&](int y) {
        return whole ? frame.constScanLine(rect.top() + y) : m_rows.data() + y * stride;
    };
    // A large area is sent in bands of rows, each within the server's request size.
    constexpr uint32_t kPutImageHeader = 24;
    const uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4;
    const int bandRows = std::max<int>(1, (maxBytes - kPutImageHeader) / stride);
    for (int y = 0; y < rect.height(); y += bandRows) {
        const int rows = std::min(bandRows, rect.height() - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_gc,
                      static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(rect.left()), static_cast<int16_t>(rect.top() + y), 0,
                      static_cast<uint8_t>(m_depth), static_cast<uint32_t>(stride * rows),
                      rowData(y));
    }
}
