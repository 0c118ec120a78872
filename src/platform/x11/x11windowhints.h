#pragma once

#include <QPoint>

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

// Puts the window at `windowPos` and hands its move to the window manager as
// if its title bar had been grabbed with the left button at `pointer` (screen),
// the place the move is measured from.
WindowManagerMove startWindowManagerMove(QWidget *window, QPoint windowPos, QPoint pointer);

// Calls off a move asked for above whose button went up before the window
// manager took the pointer; it would otherwise wait for a release that has passed.
void cancelWindowManagerMove(QWidget *window);
