#include "panel/hiddenwindowkeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#if defined(PUPIX2_HAVE_XCB) && !defined(Q_OS_WIN)
#include <cstring>
#include <xcb/xcb.h>

namespace {
// Unmaps the window and tells the window manager it is withdrawn (the
// synthetic UnmapNotify to the root of ICCCM 4.1.4), as the toolkit's own hide does.
void withdrawNativeWindow(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_unmap_window(connection, id);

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

// Moves the native window to `place` (the client area's corner, in the
// toolkit's pixels) whatever the toolkit believes about where it stands.
void placeNativeWindow(QWindow *window, QPoint place)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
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
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(x11->connection());
}
} // namespace
#else
namespace {
// Elsewhere a hidden window stays hidden, and where it was put.
void withdrawNativeWindow(QWindow *)
{
}

void placeNativeWindow(QWindow *, QPoint)
{
}
} // namespace
#endif

HiddenWindowKeeper::HiddenWindowKeeper(QWidget *window)
    : QObject(window), m_window(window), m_place(window->geometry().topLeft())
{
}

QPoint HiddenWindowKeeper::place() const
{
    return m_window->isVisible() ? m_window->geometry().topLeft() : m_place;
}

void HiddenWindowKeeper::setPlace(QPoint place)
{
    m_place = place;
    m_window->setGeometry(QRect(place, m_window->size()));
}

void HiddenWindowKeeper::aboutToShow()
{
    // The window manager may have moved the withdrawn window since: back to
    // where it was left, the client area's corner, whatever the frame. The
    // toolkit may not have heard of that move (mutter under Wayland) and would
    // then send nothing, so the native window is put there as well.
    m_window->setGeometry(QRect(m_place, m_window->size()));
    if (QWindow *native = m_window->windowHandle())
        placeNativeWindow(native, m_place);
}

void HiddenWindowKeeper::aboutToHide()
{
    // Read while the window is still managed: once withdrawn, its place is the
    // window manager's choice.
    m_place = m_window->geometry().topLeft();
    watchNativeWindow();
}

void HiddenWindowKeeper::watchNativeWindow()
{
    QWindow *native = m_window->windowHandle();
    if (!native || native == m_watched)
        return;
    m_watched = native;
    native->installEventFilter(this);
}

bool HiddenWindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager that maps the window late (GNOME with XWayland takes up
    // to seconds) shows it after the program hid it: it is withdrawn again at once.
    if (watched == m_watched && event->type() == QEvent::Expose && !m_window->isVisible() &&
        m_watched->isExposed())
        withdrawNativeWindow(m_watched);
    return QObject::eventFilter(watched, event);
}
