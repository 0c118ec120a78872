#pragma once

#include "eye/eyelook.h"
#include "eye/outline.h"
#include "settings/eyeside.h"
#include "settings/panelsettings.h"

#include <optional>

class PointerSource;
class TEyeWindow;

// The eyes as the control panel shows them for its stored settings, worked out without
// the panel: each value brought into the range of the control that holds it. No shape
// where a size lies past `screenHeight`, which the shown panel alone can settle.
std::optional<EyeShape> storedEyeShape(const PanelSettings &settings, EyeSide side,
                                       int screenHeight);
EyeLook storedEyeLook(const PanelSettings &settings);

// Shows the eye windows with the first frame the panel would give them (shapes, the eyes
// shown and their look), so that they need not wait for the panel to be built. Each eye
// stands at its own stored place: the panel's frame tick docks the right eye, as ever.
// Shows nothing and returns false where the panel has to decide: eyes stored shut, or a
// size it would bring to the screen's height.
bool showEyesBeforePanel(TEyeWindow *left, TEyeWindow *right, const PanelSettings &settings,
                         PointerSource *pointer);
