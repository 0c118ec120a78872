#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

// What the X11 code of the program shares: the toolkit's connection, the atoms it names,
// replies that free themselves, and one native event filter for every watch.

// The toolkit's own connection to the X server, or null off X11 (or before the application).
xcb_connection_t *x11Connection();

// The root window of the connection's first screen, where the toolkit's windows live.
xcb_window_t x11RootWindow(xcb_connection_t *connection);

// xcb hands replies, errors and events over as malloc'ed blocks: these free them.
struct X11Free
{
    void operator()(void *block) const { std::free(block); }
};
template <typename T> using X11Reply = std::unique_ptr<T, X11Free>;

// The atoms the program names; interned together, in one round trip, on first use.
enum class X11Atom {
    NetSupported,
    NetActiveWindow,
    NetWmState,
    NetWmStateAbove,
    NetWmStateFullscreen,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmMoveResize,
    NetRestackWindow,
    Count
};

// The atom on the toolkit's connection; XCB_ATOM_NONE off X11.
xcb_atom_t x11Atom(X11Atom atom);

// Asks for the atoms in `window`'s property (of type ATOM, such as _NET_WM_STATE); the reply
// is read by atomList(), so that other requests can travel in the same round trip.
xcb_get_property_cookie_t requestAtomList(xcb_connection_t *connection, xcb_window_t window,
                                          xcb_atom_t property);
// The atoms asked for above; none for a window that is gone or a property of another type.
std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_get_property_cookie_t cookie);

// Sends a client message about `window` to the root, where EWMH window managers hear it.
void askWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                      const std::array<std::uint32_t, 5> &words);

// Calls `handle` with every event the toolkit's connection delivers, while it lives. All
// watches share one native event filter of the application.
class X11EventWatch
{
public:
    explicit X11EventWatch(std::function<void(const xcb_generic_event_t &)> handle);
    ~X11EventWatch();
    X11EventWatch(const X11EventWatch &) = delete;
    X11EventWatch &operator=(const X11EventWatch &) = delete;

private:
    friend class X11EventFilter;
    const std::function<void(const xcb_generic_event_t &)> m_handle;
};
