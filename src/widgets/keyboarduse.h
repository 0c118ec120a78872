#pragma once

class QWidget;

// Keyboard use of a window beyond what the toolkit gives by itself.

// Shift+F10 asks the focused control for its context menu, as the Menu key does.
void openContextMenusWithShiftF10(QWidget *window);

// Whenever the window's controls take the focus other than by the mouse (the
// window coming up, a program's setFocus), the focus is drawn at once, not only
// after the first Tab.
void showFocusFromTheStart(QWidget *window);

// Draws a focus rectangle over the control while the keyboard has put the focus
// there, for controls whose style shows no focus of its own (scroll bars, a
// default button whose outline looks the same focused or not).
void drawFocusFrame(QWidget *control);
