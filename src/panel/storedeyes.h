#pragma once

#include "settings/panelsettings.h"

class PointerSource;
class TEyeWindow;

// Shows the eye windows with the first frame the panel would give them (shapes, the eyes
// shown and their look), so that they need not wait for the panel to be built. Each eye
// stands at its own stored place: the panel's frame tick docks the right eye, as ever.
// Shows nothing and returns false where the panel has to decide: eyes stored shut, or a
// size it would bring to the screen's height.
bool showEyesBeforePanel(TEyeWindow *left, TEyeWindow *right, const PanelSettings &settings,
                         PointerSource *pointer);
