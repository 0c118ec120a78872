#pragma once

#include "eye/eyelook.h"
#include "eye/eyeside.h"
#include "eye/outline.h"
#include "settings/panelsettings.h"

// How the eyes look for a set of the panel's settings, each value brought into the range of
// the control that holds it (as the panel's controls hold them already). Start-up draws the
// first frame from the stored settings with these, the panel every later one from its own.
EyeShape eyeShape(const PanelSettings &settings, EyeSide side);
EyeLook eyeLook(const PanelSettings &settings);
