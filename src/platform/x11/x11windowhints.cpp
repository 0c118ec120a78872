#include "platform/windowhints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#if defined(PUPIX2_HAVE_XCB) && !defined(Q_OS_WIN)

#include <algorithm>
#include <vector>
#include <xcb/xcb.h>

namespace {
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Adds the skip states to the window's _NET_WM_STATE, keeping what is there.
// Window managers drop the state of a withdrawn window, so this runs before
// every mapping; the toolkit merges its own states into the property after it.
void addSkipStates(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");

    std::vector<xcb_atom_t> atoms;
    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = internAtom(connection, name);
        if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

constexpr uint32_t kMove = 8;    // _NET_WM_MOVERESIZE_MOVE
constexpr uint32_t kCancel = 11; // _NET_WM_MOVERESIZE_CANCEL

void sendMoveResize(xcb_connection_t *connection, QWidget *window, QPoint pointer,
                    uint32_t direction)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = internAtom(connection, "_NET_WM_MOVERESIZE");
    message.data.data32[0] = static_cast<uint32_t>(pointer.x());
    message.data.data32[1] = static_cast<uint32_t>(pointer.y());
    message.data.data32[2] = direction;
    message.data.data32[3] = 1; // the left button
    message.data.data32[4] = 1; // a normal application
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// The show event reaches a widget after its native window exists and before it is mapped.
class SkipStatesOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            addSkipStates(static_cast<QWidget *>(watched));
        return false;
    }
};
} // namespace

WindowManagerMove startWindowManagerMove(QWidget *window, QPoint pointer,
                                         const std::function<void()> &catchUp)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return WindowManagerMove::Refused;
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t moveResize = internAtom(connection, "_NET_WM_MOVERESIZE");

    bool supported = false;
    const auto cookie = xcb_get_property(
        connection, 0, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        supported =
            reply->format == 32 && std::find(atoms, atoms + count, moveResize) != atoms + count;
        free(reply);
    }
    if (!supported)
        return WindowManagerMove::Refused;

    const auto pointerCookie = xcb_query_pointer(connection, root);
    if (xcb_query_pointer_reply_t *state =
            xcb_query_pointer_reply(connection, pointerCookie, nullptr)) {
        const bool held = state->mask & XCB_BUTTON_MASK_1;
        free(state);
        if (!held)
            return WindowManagerMove::ButtonUp;
    }

    catchUp();

    // The toolkit's own request measures from a pointer place it reads later,
    // which loses any motion in between; this one names the place exactly.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    sendMoveResize(connection, window, pointer, kMove);
    return WindowManagerMove::Started;
}

void cancelWindowManagerMove(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        sendMoveResize(x11->connection(), window, QPoint(), kCancel);
}

void keepOffTaskbar(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->installEventFilter(new SkipStatesOnShow(window));
}

#else

void keepOffTaskbar([[maybe_unused]] QWidget *window)
{
#if defined(Q_OS_WIN)
    // Windows gives a tool window no taskbar button and never hides it.
    window->setWindowFlag(Qt::Tool, true);
#endif
}

WindowManagerMove startWindowManagerMove(QWidget *window, QPoint,
                                         const std::function<void()> &catchUp)
{
    catchUp();
    return window->windowHandle() && window->windowHandle()->startSystemMove()
               ? WindowManagerMove::Started
               : WindowManagerMove::Refused;
}

void cancelWindowManagerMove(QWidget *)
{
}

#endif
