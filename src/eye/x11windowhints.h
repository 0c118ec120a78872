#pragma once

#include <QPoint>

class QWidget;

// Keeps a top-level window out of taskbars and pagers while it stays a normal
// window (a tool window is hidden by some window managers while another
// program is active). Call before the window is first shown.
void keepOffTaskbar(QWidget *window);

// Hands a move of the window to the window manager as if its title bar had
// been grabbed with the left button at `pointer` (screen), the place the move
// is measured from. Returns false where no window manager offers it.
bool startWindowManagerMove(QWidget *window, QPoint pointer);
