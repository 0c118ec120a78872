#pragma once

class QWidget;

// Keeps a top-level window out of taskbars and pagers while it stays a normal
// window (a tool window is hidden by some window managers while another
// program is active). Call before the window is first shown.
void keepOffTaskbar(QWidget *window);
