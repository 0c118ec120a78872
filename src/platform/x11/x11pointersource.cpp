#include "platform/x11/x11pointersource.h"

#include "platform/x11/x11connection.h"
#include "pointer/screendevicepoint.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {
// The root window of the connection's default screen, or none when the
// display named a screen the server does not have.
xcb_window_t defaultRoot(xcb_connection_t *connection, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0 && screen > 0; --screen)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the server speaks XInput 2, whose raw motion reaches the root window.
bool speaksXInput2(xcb_connection_t *connection)
{
    const X11Reply<xcb_input_xi_query_version_reply_t> reply(xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 0), nullptr));
    return reply && reply->major_version >= 2;
}

// Frees the events that `next` hands over until it has none; true if one was
// raw motion from the XInput extension of `opcode`.
bool takeEvents(xcb_connection_t *connection, std::uint8_t opcode,
                xcb_generic_event_t *(*next)(xcb_connection_t *))
{
    bool moved = false;
    while (const X11Reply<xcb_generic_event_t> event{next(connection)}) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
            if (generic->extension == opcode && generic->event_type == XCB_INPUT_RAW_MOTION)
                moved = true;
        }
    }
    return moved;
}
} // namespace

X11PointerSource::X11PointerSource(QObject *parent) : PointerSource(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_window_t root = defaultRoot(connection, screen);
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (root == XCB_WINDOW_NONE || !xinput || !xinput->present || !speaksXInput2(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = root;
    m_xinputOpcode = xinput->major_opcode;
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PointerSource::readEvents);
}

X11PointerSource::~X11PointerSource()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

QPoint X11PointerSource::position()
{
    // On the private connection the reply is read by this thread alone; through
    // the toolkit's connection its reader thread would be woken to hand it over.
    // The server's own pixels, which the eyes' places are measured in at every scale.
    if (!m_connection)
        return screenDevicePoint(QCursor::pos());
    const auto cookie = xcb_query_pointer(m_connection, m_root);
    const X11Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, cookie, nullptr));
    if (!reply)
        return screenDevicePoint(QCursor::pos());
    const QPoint place(reply->root_x, reply->root_y);
    // Motion read with the reply waits in xcb's queue, where the socket's notifier cannot see it.
    if (takeEvents(m_connection, m_xinputOpcode, xcb_poll_for_queued_event))
        m_motionQueued = true;
    if (m_watching && m_motionQueued)
        QMetaObject::invokeMethod(this, &X11PointerSource::readEvents, Qt::QueuedConnection);
    return place;
}

void X11PointerSource::setMotionWatch(bool on)
{
    if (!m_connection || on == m_watching)
        return;
    m_watching = on;
    // Raw motion reaches the root window whichever window the pointer is over.
    // One event mask of one word for all master devices: raw motion, or nothing.
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
}

void X11PointerSource::readEvents()
{
    const bool read = takeEvents(m_connection, m_xinputOpcode, xcb_poll_for_event);
    const bool moved = std::exchange(m_motionQueued, false) || read;
    // A server gone away leaves the socket readable for ever; nothing more comes on it.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
    // One report per watch: a fast mouse must not wake the program per event.
    if (moved && m_watching) {
        setMotionWatch(false);
        emit motionSeen();
    }
}
