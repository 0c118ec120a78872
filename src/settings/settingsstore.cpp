/*
 * Skips the write only if the value formats to the seen text and the store still holds text there,
 * so a deleted value is written again.
 */
#include "settings/settingsstore.h"

#include "settings/integertext.h"

void SettingsStore::writeIntegerUnlessSeen(const std::string &section, const std::string &name,
                                           int value, const std::string &seen)
{
    if (formatIntegerText(value) == seen && storedText(section, name))
        return;
    writeInteger(section, name, value);
}
