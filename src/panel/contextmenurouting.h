#pragma once

class QWidget;

// Hands every context-menu request on the window's controls to the window
// itself, so that one menu serves the whole window instead of the toolkit's
// own menus of scroll bars, edits and sliders. Controls added later are not
// covered; call once the window's controls exist.
void routeContextMenusToWindow(QWidget *window);
