#pragma once

#include "settings/settingsstore.h"

#include <string>

// The store in the Windows registry below HKEY_CURRENT_USER, text values as REG_SZ.
class RegistrySettingsStore : public SettingsStore
{
public:
    // Opens or creates keyPath; when that fails, reads give their defaults and writes fail.
    explicit RegistrySettingsStore(const std::string &keyPath);
    ~RegistrySettingsStore() override;
    RegistrySettingsStore(const RegistrySettingsStore &) = delete;
    RegistrySettingsStore &operator=(const RegistrySettingsStore &) = delete;

    int readInteger(const std::string &section, const std::string &name, int defaultValue) override;
    void writeInteger(const std::string &section, const std::string &name, int value) override;
    std::optional<std::string> storedText(const std::string &section,
                                          const std::string &name) override;

private:
    void *m_key = nullptr; // HKEY, kept out of this header so that it needs no <windows.h>
};
