#pragma once

// Where every window of the program keeps its settings, below the current user's root.
inline constexpr const char *kSettingsKeyPath = "Kavrel\\Pupix2";
// The calendar keeps its place one level up, beside the program's own key.
inline constexpr const char *kCalendarKeyPath = "Kavrel";
