#include "platform/withdrawnwindow.h"
#include "platform/x11/x11connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cstring>

void withdrawNativeWindow(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t root = x11RootWindow(connection);
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_unmap_window(connection, id);

    // The synthetic UnmapNotify to the root of ICCCM 4.1.4.
    xcb_unmap_notify_event_t unmap = {};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = root;
    unmap.window = id;
    char event[32] = {}; // every event sent is 32 bytes long
    std::memcpy(event, &unmap, sizeof unmap);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   event);
    xcb_flush(connection);
}

void placeNativeWindow(QWindow *window, QPoint place)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // As the toolkit maps a place to the X server's pixels: the corner of the
    // screen it lies on stays put, and the rest scales from there.
    const QScreen *screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = window->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const QPoint native = origin + ((place - origin) * window->devicePixelRatio());
    const uint32_t values[] = {static_cast<uint32_t>(native.x()),
                               static_cast<uint32_t>(native.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}
