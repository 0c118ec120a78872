#pragma once

// Where every window of the program keeps its settings, below the current user's root.
inline constexpr const char *kSettingsKeyPath = "Kavrel\\Pupix2";
