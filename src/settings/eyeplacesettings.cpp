/*
 * Moves one eye's place between the settings store and an EyePlaceSettings, the side choosing the
 * section. Position is kept per eye, while width and height live only in the left eye's section,
 * so loading either eye reads them there.
 */
#include "settings/eyeplacesettings.h"

#include "settings/settingsstore.h"

namespace {
constexpr const char *kLeftSection = "LeftEye";
constexpr const char *kRightSection = "RightEye";

const char *sectionOf(EyeSide side)
{
    return side == EyeSide::Left ? kLeftSection : kRightSection;
}
} // namespace

void loadEyePlace(SettingsStore &store, EyeSide side, EyePlaceSettings &place)
{
    const char *section = sectionOf(side);
    place.top = store.readInteger(section, "top", place.top);
    // Names ignore case; the left eye has always been read under this spelling.
    place.left = store.readInteger(section, side == EyeSide::Left ? "Left" : "left", place.left);
    place.width = store.readInteger(kLeftSection, "width", place.width);
    place.height = store.readInteger(kLeftSection, "height", place.height);
}

void saveEyePlace(SettingsStore &store, EyeSide side, const EyePlaceSettings &place)
{
    const char *section = sectionOf(side);
    store.writeInteger(section, "top", place.top);
    store.writeInteger(section, "left", place.left);
    // A save for the right eye drops its width and height, so a changed size is stored only by a
    // left-eye save.
    if (side == EyeSide::Left) {
        store.writeInteger(section, "width", place.width);
        store.writeInteger(section, "height", place.height);
    }
}
