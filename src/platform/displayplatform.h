#pragma once

// Picks the toolkit's platform plugin where the system leaves a choice the program cares
// about; call before the application is made. A platform named in QT_QPA_PLATFORM wins.
void preferDisplayPlatform();
