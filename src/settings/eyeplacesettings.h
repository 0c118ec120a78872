#pragma once

class SettingsStore;

// The section an eye window keeps its place in.
enum class EyeSection { LeftEye, RightEye };

// An eye window's stored place. Both eyes share the size kept with the left eye.
struct EyePlaceSettings
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const EyePlaceSettings &) const = default;
};

// Reads the eye's place, each value defaulting to what `place` already holds.
// A failing read throws StoreError and leaves the values not yet read as they were.
void loadEyePlace(SettingsStore &store, EyeSection section, EyePlaceSettings &place);

// Writes the eye's place; only the left eye writes the size. Throws StoreError
// at the first failing write.
void saveEyePlace(SettingsStore &store, EyeSection section, const EyePlaceSettings &place);
