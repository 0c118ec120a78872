/*
 * Moves an eye window's place between a SettingsStore and an EyePlaceSettings. The position lives
 * in the eye's own section, the size of both eyes in the left eye's.
 */
#include "settings/eyeplacesettings.h"

#include "settings/settingsstore.h"

namespace {
constexpr const char *kLeftSection = "LeftEye";
constexpr const char *kRightSection = "RightEye";

const char *nameOf(EyeSection section)
{
    return section == EyeSection::LeftEye ? kLeftSection : kRightSection;
}
} // namespace

void loadEyePlace(SettingsStore &store, EyeSection section, EyePlaceSettings &place)
{
    const char *name = nameOf(section);
    place.top = store.readInteger(name, "top", place.top);
    // Names ignore case; the left eye has always been read under this spelling.
    place.left =
        store.readInteger(name, section == EyeSection::LeftEye ? "Left" : "left", place.left);
    // The size comes from the left eye's section for either eye, because a save of the right eye
    // stores none.
    place.width = store.readInteger(kLeftSection, "width", place.width);
    place.height = store.readInteger(kLeftSection, "height", place.height);
}

void saveEyePlace(SettingsStore &store, EyeSection section, const EyePlaceSettings &place)
{
    const char *name = nameOf(section);
    store.writeInteger(name, "top", place.top);
    store.writeInteger(name, "left", place.left);
    // Saving the right eye leaves the shared size as stored.
    if (section == EyeSection::LeftEye) {
        store.writeInteger(name, "width", place.width);
        store.writeInteger(name, "height", place.height);
    }
}
