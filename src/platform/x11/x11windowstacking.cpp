#include "platform/windowstacking.h"

#include <QEvent>
#include <QWidget>

#if defined(PUPIX2_HAVE_XCB) && !defined(Q_OS_WIN)

#include "platform/x11/x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>
#include <xcb/xcb.h>

namespace {
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The atoms of a window's _NET_WM_STATE; none for a window that is gone.
std::vector<xcb_atom_t> windowStates(xcb_connection_t *connection, xcb_window_t window,
                                     xcb_atom_t state)
{
    std::vector<xcb_atom_t> atoms;
    xcb_generic_error_t *error = nullptr;
    const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    std::free(error);
    return atoms;
}

void askWindowManager(xcb_connection_t *connection, xcb_window_t window, const char *type,
                      std::initializer_list<uint32_t> words)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = internAtom(connection, type);
    std::copy(words.begin(), words.end(), message.data.data32);
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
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
class WindowStacking::StateKeeper : public QObject, public QAbstractNativeEventFilter
{
public:
    StateKeeper(WindowStacking *owner, xcb_connection_t *connection)
        : m_owner(owner), m_connection(connection),
          m_state(internAtom(connection, "_NET_WM_STATE")),
          m_above(internAtom(connection, "_NET_WM_STATE_ABOVE"))
    {
        owner->m_window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StateKeeper() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    // Asks the window manager for the state of the shown window.
    void ask(bool above, WId under)
    {
        m_under = above ? 0 : under;
        askWindowManager(m_connection, window(), "_NET_WM_STATE",
                         {above ? 1u : 0u, // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
                          m_above, 0, 1 /* an application */});
        xcb_flush(m_connection);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            writeState();
        return false;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (!m_under || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->atom != m_state || !m_owner->m_window->windowHandle() ||
            property->window != window() || hasAbove())
            return false;
        askWindowManager(m_connection, window(), "_NET_RESTACK_WINDOW",
                         {2 /* as a pager asks */, static_cast<uint32_t>(m_under), 1 /* Below */});
        xcb_flush(m_connection);
        m_under = 0;
        return false;
    }

private:
    xcb_window_t window() const { return static_cast<xcb_window_t>(m_owner->m_window->winId()); }

    bool hasAbove() const
    {
        const std::vector<xcb_atom_t> atoms = windowStates(m_connection, window(), m_state);
        return std::find(atoms.begin(), atoms.end(), m_above) != atoms.end();
    }

    void writeState()
    {
        std::vector<xcb_atom_t> atoms = windowStates(m_connection, window(), m_state);
        const bool has = std::find(atoms.begin(), atoms.end(), m_above) != atoms.end();
        if (has == m_owner->m_above)
            return;
        if (m_owner->m_above)
            atoms.push_back(m_above);
        else
            atoms.erase(std::remove(atoms.begin(), atoms.end(), m_above), atoms.end());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window(), m_state, XCB_ATOM_ATOM,
                            32, static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_flush(m_connection);
    }

    WindowStacking *const m_owner;
    xcb_connection_t *const m_connection;
    const xcb_atom_t m_state;
    const xcb_atom_t m_above;
    WId m_under = 0; // the window to go below once out of the above layer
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
class FullScreenWatch::Listener : public QAbstractNativeEventFilter
{
public:
    Listener(FullScreenWatch *owner, xcb_connection_t *connection)
        : m_owner(owner), m_connection(connection), m_root(rootWindow(connection)),
          m_activeAtom(internAtom(connection, "_NET_ACTIVE_WINDOW")),
          m_stateAtom(internAtom(connection, "_NET_WM_STATE")),
          m_fullScreenAtom(internAtom(connection, "_NET_WM_STATE_FULLSCREEN"))
    {
        // Added to what the toolkit already asks of the root window.
        const auto cookie = xcb_get_window_attributes(connection, m_root);
        uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (xcb_get_window_attributes_reply_t *reply =
                xcb_get_window_attributes_reply(connection, cookie, nullptr)) {
            mask |= reply->your_event_mask;
            std::free(reply);
        }
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
        QCoreApplication::instance()->installNativeEventFilter(this);
        follow(activeWindow());
    }

    ~Listener() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        watch(m_active, false);
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->window == m_root && property->atom == m_activeAtom)
                follow(activeWindow());
            else if (property->window == m_active && property->atom == m_stateAtom)
                update();
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == m_active)
                update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    xcb_window_t activeWindow() const
    {
        xcb_window_t window = XCB_WINDOW_NONE;
        const auto cookie =
            xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1);
        if (xcb_get_property_reply_t *reply =
                xcb_get_property_reply(m_connection, cookie, nullptr)) {
            if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
                window = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
            std::free(reply);
        }
        return window;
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
        if (m_active == XCB_WINDOW_NONE)
            return {};
        const std::vector<xcb_atom_t> states = windowStates(m_connection, m_active, m_stateAtom);
        if (std::find(states.begin(), states.end(), m_fullScreenAtom) == states.end())
            return {};
        const auto geometryCookie = xcb_get_geometry(m_connection, m_active);
        const auto placeCookie = xcb_translate_coordinates(m_connection, m_active, m_root, 0, 0);
        xcb_generic_error_t *geometryError = nullptr;
        xcb_generic_error_t *placeError = nullptr;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, geometryCookie, &geometryError);
        xcb_translate_coordinates_reply_t *place =
            xcb_translate_coordinates_reply(m_connection, placeCookie, &placeError);
        QRect area;
        if (geometry && place)
            area = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(place);
        std::free(geometryError);
        std::free(placeError);
        return area;
    }

    FullScreenWatch *const m_owner;
    xcb_connection_t *const m_connection;
    const xcb_window_t m_root;
    const xcb_atom_t m_activeAtom;
    const xcb_atom_t m_stateAtom;
    const xcb_atom_t m_fullScreenAtom;
    xcb_window_t m_active = XCB_WINDOW_NONE;
};

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
    if (xcb_connection_t *connection = x11Connection())
        m_listener = std::make_unique<Listener>(this, connection);
}

#elif defined(Q_OS_WIN)

#include <windows.h>

namespace {
void putInTopmostOrder(QWidget *window, bool above)
{
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), above ? HWND_TOPMOST : HWND_NOTOPMOST, 0,
                 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
} // namespace

// A native window made after the order was asked for takes it when first shown.
class WindowStacking::StateKeeper : public QObject
{
public:
    explicit StateKeeper(WindowStacking *owner) : m_owner(owner) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            putInTopmostOrder(m_owner->m_window, m_owner->m_above);
        return false;
    }

private:
    WindowStacking *const m_owner;
};

WindowStacking::WindowStacking(QWidget *window) : m_window(window)
{
}

WindowStacking::~WindowStacking() = default;

void WindowStacking::setKeptAbove(bool above, WId)
{
    if (above == m_above)
        return;
    m_above = above;
    if (!m_keeper) {
        m_keeper = std::make_unique<StateKeeper>(this);
        m_window->installEventFilter(m_keeper.get());
    }
    if (m_window->windowHandle())
        putInTopmostOrder(m_window, above);
}

// Full-screen programs are not followed here: the eyes stay topmost over them.
class FullScreenWatch::Listener
{
};

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
}

#else

class WindowStacking::StateKeeper
{
};

WindowStacking::WindowStacking(QWidget *window) : m_window(window)
{
}

WindowStacking::~WindowStacking() = default;

void WindowStacking::setKeptAbove(bool above, WId)
{
    m_above = above;
}

class FullScreenWatch::Listener
{
};

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
}

#endif

FullScreenWatch::~FullScreenWatch() = default;

void FullScreenWatch::setWindow(WId window, const QRect &area)
{
    if (window == m_window && area == m_area)
        return;
    m_window = window;
    m_area = area;
    emit areaChanged();
}
