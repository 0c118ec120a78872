#pragma once

#include <QPoint>
#include <functional>

class QWidget;

// Keeps a top-level window out of taskbars and pagers while it stays a normal
// window (a tool window is hidden by some window managers while another
// program is active). Call before the window is first shown.
void keepOffTaskbar(QWidget *window);

enum class WindowManagerMove {
    Started,  // the window stands at its place and the window manager moves it on
    Refused,  // no window manager offers the move
    ButtonUp, // the left button is up already (its release went elsewhere): nothing done
};

// Runs `catchUp` (which puts the window where the pointer has taken it) and hands
// the window's move to the window manager as if its title bar had been grabbed with
// the left button at `pointer`, the place the move is measured from: in the server's
// pixels on X11, where the window manager counts them.
WindowManagerMove startWindowManagerMove(QWidget *window, QPoint pointer,
                                         const std::function<void()> &catchUp);

// Calls off a move asked for above whose button went up before the window
// manager took the pointer; it would otherwise wait for a release that has passed.
void cancelWindowManagerMove(QWidget *window);
