#pragma once

#include "app/settingssnapshot.h"

#include <exception>
#include <functional>

// Creates the windows in start-up order: the control panel's stored settings are read, the
// left and the right eye window made, each loading its stored place, and shown at once; then
// the control panel, from the settings read, which takes the eyes over. An error raised while
// a window loads goes to reportError and creation goes on with that window's remaining values
// at their defaults. The font viewer's windows and the calendar are made, hidden, when the
// extras menu first asks for them; their errors go to reportError then.
void createWindowSet(const std::function<void(const std::exception &)> &reportError);

// The same for the program's start, the eyes first: where the stored settings alone tell how
// the eyes look, they are shown with their first frame, and the control panel is made and
// shown on a later turn of the event loop, once they have painted; else the panel is made and
// shown at once. `panelMade` runs right after the panel is made.
void createWindowSetEyesFirst(const std::function<void(const std::exception &)> &reportError,
                              std::function<void()> panelMade);

// What the control panel's close query would save now: its settings and the places of the eye
// windows shown. Cheap to ask (no call to the display), so that it can be asked after each
// turn of the event loop. Only once the panel is made.
SettingsSnapshot::Settings settingsAsTheyStand();

// Destroys the windows, the last created first, and clears their references.
void destroyWindowSet();
