#pragma once

#include <QPoint>

class QWindow;

// What the panel's keeper of a hidden window asks of the system, past the toolkit: window
// managers place and map a withdrawn window as they see fit.

// Unmaps `window` and tells the window manager it is withdrawn, as the toolkit's own hide
// does, for a window that a window manager mapped after the program hid it.
void withdrawNativeWindow(QWindow *window);

// Moves the native window to `place` (the client area's corner, in the toolkit's pixels)
// whatever the toolkit believes about where it stands.
void placeNativeWindow(QWindow *window, QPoint place);
