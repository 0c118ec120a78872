/*
 * Opens the platform's store, the registry on Windows and a registry text file elsewhere, bare or
 * wrapped to write only changes.
 */
#include "settings/changesonlystore.h"
#include "settings/settingsstore.h"

#ifdef _WIN32
#include "settings/registrysettingsstore.h"
#else
#include "settings/filesettingsstore.h"
#endif

std::unique_ptr<SettingsStore> openSettingsStore(const std::string &keyPath)
{
#ifdef _WIN32
    return std::make_unique<RegistrySettingsStore>(keyPath);
#else
    return std::make_unique<FileSettingsStore>(FileSettingsStore::defaultFilePath(), keyPath);
#endif
}

// The returned store keeps a reference to `seen`, which must outlive it.
std::unique_ptr<SettingsStore> openSettingsStore(const std::string &keyPath, SeenValues &seen)
{
    return std::make_unique<ChangesOnlyStore>(openSettingsStore(keyPath), seen);
}
