#pragma once

#include <exception>
#include <functional>

// Creates the windows in start-up order: the control panel, then the left and
// the right eye window, each loading its stored settings; the eye windows are
// shown at once. An error raised while a window loads goes to reportError and
// creation goes on with that window's remaining values at their defaults.
// The font viewer's windows and the calendar are made, hidden, when the extras
// menu first asks for them; their errors go to reportError then.
void createWindowSet(const std::function<void(const std::exception &)> &reportError);

// Destroys the windows, the last created first, and clears their references.
void destroyWindowSet();
