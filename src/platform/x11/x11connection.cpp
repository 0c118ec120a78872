/*
 * Wraps the toolkit's xcb connection for the rest of the X11 code: it looks up atoms, reads atom
 * lists, sends client messages to the root window and passes native events on. Atom lists take two
 * calls, one that sends the request and one that waits for its reply. Each watch registers with
 * one shared filter when it is built and leaves it when destroyed; the filter is installed with
 * the first watch and taken out with the last.
 */
#include "platform/x11/x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t x11RootWindow(xcb_connection_t *connection)
{
    // The connection must not be null: callers test x11Connection() first, as nothing is checked
    // here.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t x11Atom(X11Atom atom)
{
    // In the order of X11Atom, whose values index this table and the atoms below; a new enumerator
    // needs its name at the same position.
    static constexpr std::array<const char *, static_cast<size_t>(X11Atom::Count)> kNames = {
        "_NET_SUPPORTED",           "_NET_ACTIVE_WINDOW",       "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE",      "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_MOVERESIZE",       "_NET_RESTACK_WINDOW",
    };
    // Atoms live as long as the server: asked once per connection, all requests sent
    // before the first reply is read.
    static xcb_connection_t *internedOn = nullptr;
    static std::array<xcb_atom_t, kNames.size()> atoms = {};
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    if (connection != internedOn) {
        std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies;
        for (size_t i = 0; i < kNames.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0,
                                         static_cast<uint16_t>(std::strlen(kNames[i])), kNames[i]);
        for (size_t i = 0; i < kNames.size(); ++i) {
            const X11Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[i], nullptr));
            // A failed request leaves XCB_ATOM_NONE in its slot and is not repeated while the
            // connection stays the same.
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        internedOn = connection;
    }
    // Count is the arrays' size, not an atom: passing it would read past the end.
    return atoms[static_cast<size_t>(atom)];
}

xcb_get_property_cookie_t requestAtomList(xcb_connection_t *connection, xcb_window_t window,
                                          xcb_atom_t property)
{
    // The length is in 32-bit units, so at most 4096 atoms (16384 bytes) come back; the property
    // itself is not deleted.
    return xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 4096);
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t *error = nullptr;
    const X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, &error));
    const X11Reply<xcb_generic_error_t> ownedError(error);
    // A property that does not exist has type None and format 0, so it ends here too, before its
    // value is read as atoms.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 atoms.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

void askWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<std::uint32_t, 5> &words)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(words.begin(), words.end(), message.data.data32);
    // Goes to the clients that selected either mask on the root, as a window manager does. It is
    // only queued here; the caller sees to the flush.
    xcb_send_event(connection, 0, x11RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

// The application's one native event filter for X11: it hands each event to every watch.
class X11EventFilter : public QAbstractNativeEventFilter
{
public:
    static X11EventFilter &instance()
    {
        static X11EventFilter filter;
        return filter;
    }

    void add(X11EventWatch *watch)
    {
        // Tested before the watch is added, so that a second watch does not install the filter
        // again.
        if (m_watches.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->installNativeEventFilter(this);
        m_watches.push_back(watch);
    }

    void remove(X11EventWatch *watch)
    {
        std::erase(m_watches, watch);
        if (m_watches.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto &event = *static_cast<const xcb_generic_event_t *>(message);
        // A watch may end another (or itself) while it handles the event.
        const std::vector<X11EventWatch *> watches = m_watches;
        for (X11EventWatch *watch : watches) {
            // With watches A and B, if A's handler destroys B, the copy still holds B's pointer,
            // but it is no longer in m_watches and is not called.
            if (std::find(m_watches.begin(), m_watches.end(), watch) != m_watches.end())
                watch->m_handle(event);
        }
        // False lets the toolkit handle the event as well, whatever the watches did with it.
        return false;
    }

private:
    std::vector<X11EventWatch *> m_watches;
};

X11EventWatch::X11EventWatch(std::function<void(const xcb_generic_event_t &)> handle)
    : m_handle(std::move(handle))
{
    X11EventFilter::instance().add(this);
}

X11EventWatch::~X11EventWatch()
{
    X11EventFilter::instance().remove(this);
}
