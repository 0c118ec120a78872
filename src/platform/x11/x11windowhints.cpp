#include "platform/windowhints.h"
#include "platform/x11/x11connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
// Adds the skip states to the window's _NET_WM_STATE, keeping what is there.
// Window managers drop the state of a withdrawn window, so this runs before
// every mapping; the toolkit merges its own states into the property after it.
void addSkipStates(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = x11Atom(X11Atom::NetWmState);
    std::vector<xcb_atom_t> atoms = atomList(connection, requestAtomList(connection, id, state));
    for (X11Atom skip : {X11Atom::NetWmStateSkipTaskbar, X11Atom::NetWmStateSkipPager}) {
        const xcb_atom_t atom = x11Atom(skip);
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
    askWindowManager(connection, static_cast<xcb_window_t>(window->winId()),
                     x11Atom(X11Atom::NetWmMoveResize),
                     {static_cast<uint32_t>(pointer.x()), static_cast<uint32_t>(pointer.y()),
                      direction, 1 /* the left button */, 1 /* a normal application */});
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
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return WindowManagerMove::Refused;
    const xcb_window_t root = x11RootWindow(connection);
    const xcb_atom_t moveResize = x11Atom(X11Atom::NetWmMoveResize);

    // Both asked before either answer is read: one round trip.
    const auto supportedCookie = requestAtomList(connection, root, x11Atom(X11Atom::NetSupported));
    const auto pointerCookie = xcb_query_pointer(connection, root);
    const std::vector<xcb_atom_t> supported = atomList(connection, supportedCookie);
    const X11Reply<xcb_query_pointer_reply_t> state(
        xcb_query_pointer_reply(connection, pointerCookie, nullptr));
    if (std::find(supported.begin(), supported.end(), moveResize) == supported.end())
        return WindowManagerMove::Refused;
    if (state && !(state->mask & XCB_BUTTON_MASK_1))
        return WindowManagerMove::ButtonUp;

    catchUp();

    // The toolkit's own request measures from a pointer place it reads later,
    // which loses any motion in between; this one names the place exactly.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    sendMoveResize(connection, window, pointer, kMove);
    return WindowManagerMove::Started;
}

void cancelWindowManagerMove(QWidget *window)
{
    if (xcb_connection_t *connection = x11Connection())
        sendMoveResize(connection, window, QPoint(), kCancel);
}

void keepOffTaskbar(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->installEventFilter(new SkipStatesOnShow(window));
}
