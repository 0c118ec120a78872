#pragma once

#include "platform/launchcommand.h"

// Starts the program for `target` without waiting and without a shell; a
// program that is missing or fails to start is passed over in silence. The
// started program is not our child, so it leaves no zombie behind.
void launch(LaunchTarget target);
