/*
 * Reads and changes a widget's X11 window directly through xcb, in the server's own pixels instead
 * of the toolkit's logical ones. The queries wait for the server's reply, while moves, resizes and
 * shapes are sent without waiting for an outcome and flushed at once. Without an X11 connection or
 * a native window behind the widget, queries come back empty and changes do nothing. A place watch
 * turns window events into a bare callback, whose receiver can then ask for the new geometry.
 */
#include "platform/nativewindow.h"
#include "platform/x11/x11connection.h"

#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <vector>
#include <xcb/shape.h>

class NativeWindow::PlaceWatch
{
public:
    PlaceWatch(QWidget *window, std::function<void()> placed)
        : m_window(window), m_placed(std::move(placed))
    {
    }

private:
    void handle(const xcb_generic_event_t &event)
    {
        // Tested first because winId() would create a native window for a widget that has none
        // yet.
        if (!m_window->windowHandle())
            return;
        const auto window = static_cast<xcb_window_t>(m_window->winId());
        // The top bit marks events sent by another client, such as a window manager's own
        // ConfigureNotify: 150 & 0x7f gives 22, the same type as one from the server.
        switch (event.response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY: {
            const auto &reparent = reinterpret_cast<const xcb_reparent_notify_event_t &>(event);
            // Only a move into some other parent counts; going back to the root, as when a window
            // manager quits, is passed over.
            if (reparent.window == window && reparent.parent != x11RootWindow(x11Connection()))
                m_placed();
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            // Also the window manager's word after it moved the frame: the toolkit passes
            // that on only when it differs from the last place it heard of.
            if (reinterpret_cast<const xcb_configure_notify_event_t &>(event).window == window)
                m_placed();
            break;
        default:
            break;
        }
    }

    QWidget *const m_window;
    const std::function<void()> m_placed;
    // Declared last, so that it starts after the members handle() uses are set and stops before
    // they are destroyed.
    const X11EventWatch m_watch{[this](const xcb_generic_event_t &event) { handle(event); }};
};

NativeWindow::NativeWindow(QWidget *window) : m_window(window)
{
}

// Defaulted here, where PlaceWatch is a complete type and can be destroyed.
NativeWindow::~NativeWindow() = default;

void NativeWindow::watchPlace(std::function<void()> placed)
{
    // A later call replaces the earlier watch and its callback; off X11 the callback is dropped.
    if (x11Connection())
        m_placeWatch = std::make_unique<PlaceWatch>(m_window, std::move(placed));
}

bool NativeWindow::isAvailable() const
{
    return x11Connection() && m_window->windowHandle();
}

QRect NativeWindow::geometry() const
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return {};
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const xcb_window_t root = x11RootWindow(connection);
    // Both asked at once: one round trip.
    const auto geometryCookie = xcb_get_geometry(connection, window);
    // The geometry reply gives a place relative to the parent, which may be a window manager's
    // frame. Translating the window's corner (0, 0) to the root gives the place on the screen:
    // without borders, a window at (4, 24) in a frame at (100, 50) yields (104, 74).
    const auto placeCookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const X11Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection, placeCookie, nullptr));
    if (!geometry || !place)
        return {};
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

std::optional<QPoint> NativeWindow::pointer() const
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return std::nullopt;
    const X11Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, x11RootWindow(connection)), nullptr));
    // No value instead of a point, since (0, 0) is a real place on the screen.
    if (!reply)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

void NativeWindow::move(const QPoint &place)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return;
    // Negative places survive the cast: -10 keeps its bit pattern, and the server reads it as a
    // signed coordinate. The values must stand in the order of the mask's bits, x before y.
    const uint32_t values[] = {static_cast<uint32_t>(place.x()), static_cast<uint32_t>(place.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(m_window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

void NativeWindow::resize(const QSize &size)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return;
    // Both sides must be at least 1: the server rejects a window of zero width or height.
    const uint32_t values[] = {static_cast<uint32_t>(size.width()),
                               static_cast<uint32_t>(size.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(m_window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

// Fixes the size by making minimum and maximum equal in the window's hints, then resizes to it.
// The hints are read back first, so that the toolkit's other entries, such as gravity, are kept.
void NativeWindow::holdSize(const QSize &size)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return;
    // WM_SIZE_HINTS as the toolkit wrote them: flags, x, y, width, height, minimum and
    // maximum size, increments, aspects, base size, gravity.
    enum { Flags, Width = 3, Height, MinWidth, MinHeight, MaxWidth, MaxHeight, Count = 18 };
    enum : uint32_t { ProgramSize = 8, MinSize = 16, MaxSize = 32, Increments = 64, Base = 256 };
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    // Zeroed, so that a missing or shorter property leaves no stray values: one of 15 words leaves
    // the last three at 0.
    uint32_t hints[Count] = {};
    const X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, Count),
                               nullptr));
    if (reply && reply->format == 32) {
        const int length = std::min<int>(Count, xcb_get_property_value_length(reply.get()) / 4);
        std::copy_n(static_cast<const uint32_t *>(xcb_get_property_value(reply.get())), length,
                    hints);
    }
    // Size increments and a base size could make a window manager round the size, so their flags
    // are cleared. Flags of 72 (ProgramSize and Increments) become 56: ProgramSize, MinSize and
    // MaxSize.
    hints[Flags] = (hints[Flags] | ProgramSize | MinSize | MaxSize) & ~(Increments | Base);
    hints[Width] = hints[MinWidth] = hints[MaxWidth] = static_cast<uint32_t>(size.width());
    hints[Height] = hints[MinHeight] = hints[MaxHeight] = static_cast<uint32_t>(size.height());
    // Written before the resize, so that a window manager that honours the hints does not hold the
    // new size to the old limits. The flush in resize() sends both requests.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, Count, hints);
    resize(size);
}

// Replaces the whole shape with the region's rectangles, relative to the window's corner. An empty
// region gives an empty shape, which hides the window; it does not bring back the plain rectangle.
void NativeWindow::setShape(const QRegion &region)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !m_window->windowHandle())
        return;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(region.rectCount());
    for (const QRect &r : region) {
        // The protocol has 16-bit fields, so places must fit in -32768 to 32767 and sizes in
        // 65535, or the casts wrap.
        rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                         static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    // Only the bounding shape, as the toolkit sets it: input follows it.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(m_window->winId()),
                         0, 0, static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(connection);
}
