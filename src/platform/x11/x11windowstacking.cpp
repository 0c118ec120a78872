#include "platform/windowstacking.h"
#include "platform/x11/x11connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {
// The atoms of a window's _NET_WM_STATE; none for a window that is gone.
std::vector<xcb_atom_t> windowStates(xcb_connection_t *connection, xcb_window_t window)
{
    return atomList(connection, requestAtomList(connection, window, x11Atom(X11Atom::NetWmState)));
}

bool hasState(xcb_connection_t *connection, xcb_window_t window, X11Atom state)
{
    const std::vector<xcb_atom_t> atoms = windowStates(connection, window);
    return std::find(atoms.begin(), atoms.end(), x11Atom(state)) != atoms.end();
}

// A window of this program: its event mask is the toolkit's, never to be replaced.
bool isOwnWindow(xcb_window_t id)
{
    const QList<QWindow *> windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](QWindow *window) {
        return window->handle() && static_cast<xcb_window_t>(window->winId()) == id;
    });
}
} // namespace

// Keeps the window's above state where the window manager cannot: the show event reaches
// a widget after its native window exists and before it is mapped, and a window not yet
// mapped carries its state itself (the toolkit merges its own into it). A window leaving
// the above state to step below another is restacked once the window manager has taken it
// out of the above layer: asked before, some would put it back on top of its new layer.
class WindowStacking::StateKeeper : public QObject
{
public:
    StateKeeper(WindowStacking *owner, xcb_connection_t *connection)
        : m_owner(owner), m_connection(connection)
    {
        owner->m_window->installEventFilter(this);
    }

    // Asks the window manager for the state of the shown window.
    void ask(bool above, WId under)
    {
        m_under = above ? 0 : under;
        askWindowManager(m_connection, window(), x11Atom(X11Atom::NetWmState),
                         {above ? 1u : 0u, // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
                          x11Atom(X11Atom::NetWmStateAbove), 0, 1 /* an application */, 0});
        xcb_flush(m_connection);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            writeState();
        return false;
    }

private:
    void handle(const xcb_generic_event_t &event)
    {
        if (!m_under || (event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return;
        const auto &property = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (property.atom != x11Atom(X11Atom::NetWmState) || !m_owner->m_window->windowHandle() ||
            property.window != window() ||
            hasState(m_connection, window(), X11Atom::NetWmStateAbove))
            return;
        askWindowManager(
            m_connection, window(), x11Atom(X11Atom::NetRestackWindow),
            {2 /* as a pager asks */, static_cast<uint32_t>(m_under), 1 /* Below */, 0, 0});
        xcb_flush(m_connection);
        m_under = 0;
    }

    xcb_window_t window() const { return static_cast<xcb_window_t>(m_owner->m_window->winId()); }

    void writeState()
    {
        const xcb_atom_t above = x11Atom(X11Atom::NetWmStateAbove);
        std::vector<xcb_atom_t> atoms = windowStates(m_connection, window());
        const bool has = std::find(atoms.begin(), atoms.end(), above) != atoms.end();
        if (has == m_owner->m_above)
            return;
        if (m_owner->m_above)
            atoms.push_back(above);
        else
            std::erase(atoms, above);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window(),
                            x11Atom(X11Atom::NetWmState), XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_flush(m_connection);
    }

    WindowStacking *const m_owner;
    xcb_connection_t *const m_connection;
    WId m_under = 0; // the window to go below once out of the above layer
    const X11EventWatch m_watch{[this](const xcb_generic_event_t &event) { handle(event); }};
};

WindowStacking::WindowStacking(QWidget *window) : m_window(window)
{
}

WindowStacking::~WindowStacking() = default;

void WindowStacking::setKeptAbove(bool above, WId under)
{
    if (above == m_above)
        return;
    m_above = above;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    if (!m_keeper)
        m_keeper = std::make_unique<StateKeeper>(this, connection);
    // A shown window's state belongs to the window manager: it is asked to change it in place.
    if (m_window->isVisible() && m_window->windowHandle())
        m_keeper->ask(above, under);
}

// Follows _NET_ACTIVE_WINDOW on the root and, on the window it names, _NET_WM_STATE and
// the window's size and place, which the window manager changes as it goes full screen.
class FullScreenWatch::Listener
{
public:
    Listener(FullScreenWatch *owner, xcb_connection_t *connection)
        : m_owner(owner), m_connection(connection), m_root(x11RootWindow(connection))
    {
        // Added to what the toolkit already asks of the root window.
        const X11Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, m_root), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | (reply ? reply->your_event_mask : 0);
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
        follow(activeWindow());
    }

    ~Listener()
    {
        watch(m_active, false);
        xcb_flush(m_connection);
    }

private:
    void handle(const xcb_generic_event_t &event)
    {
        switch (event.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto &property = reinterpret_cast<const xcb_property_notify_event_t &>(event);
            if (property.window == m_root && property.atom == x11Atom(X11Atom::NetActiveWindow))
                follow(activeWindow());
            else if (property.window == m_active && property.atom == x11Atom(X11Atom::NetWmState))
                update();
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t &>(event).window == m_active)
                update();
            break;
        default:
            break;
        }
    }

    xcb_window_t activeWindow() const
    {
        const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_root, x11Atom(X11Atom::NetActiveWindow),
                             XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    }

    void follow(xcb_window_t window)
    {
        if (window != m_active) {
            watch(m_active, false);
            m_active = window;
            watch(m_active, true);
        }
        update();
    }

    // Another program's window tells this program of its changes only when asked to.
    void watch(xcb_window_t window, bool on)
    {
        if (window == XCB_WINDOW_NONE || isOwnWindow(window))
            return;
        const uint32_t mask =
            on ? XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
        // A window already gone answers with an error that nobody needs to see.
        const auto cookie =
            xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_discard_reply(m_connection, cookie.sequence);
    }

    void update()
    {
        const QRect area = fullScreenArea();
        m_owner->setWindow(area.isEmpty() ? 0 : WId(m_active), area);
    }

    QRect fullScreenArea() const
    {
        if (m_active == XCB_WINDOW_NONE ||
            !hasState(m_connection, m_active, X11Atom::NetWmStateFullscreen))
            return {};
        const auto geometryCookie = xcb_get_geometry(m_connection, m_active);
        const auto placeCookie = xcb_translate_coordinates(m_connection, m_active, m_root, 0, 0);
        xcb_generic_error_t *geometryError = nullptr;
        xcb_generic_error_t *placeError = nullptr;
        const X11Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, geometryCookie, &geometryError));
        const X11Reply<xcb_translate_coordinates_reply_t> place(
            xcb_translate_coordinates_reply(m_connection, placeCookie, &placeError));
        const X11Reply<xcb_generic_error_t> ownedErrors[] = {
            X11Reply<xcb_generic_error_t>(geometryError),
            X11Reply<xcb_generic_error_t>(placeError)};
        if (!geometry || !place)
            return {};
        return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    }

    FullScreenWatch *const m_owner;
    xcb_connection_t *const m_connection;
    const xcb_window_t m_root;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    const X11EventWatch m_watch{[this](const xcb_generic_event_t &event) { handle(event); }};
};

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
    if (xcb_connection_t *connection = x11Connection())
        m_listener = std::make_unique<Listener>(this, connection);
}

FullScreenWatch::~FullScreenWatch() = default;

void FullScreenWatch::setWindow(WId window, const QRect &area)
{
    if (window == m_window && area == m_area)
        return;
    m_window = window;
    m_area = area;
    emit areaChanged();
}
