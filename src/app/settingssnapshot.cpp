/*
 * Holds one copy of the settings under a mutex: update() replaces it, and save() copies it out and
 * writes the panel, then each eye, through a store opened with what that window has seen.
 */
#include "app/settingssnapshot.h"

#include "app/errorline.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"

#include <exception>

void SettingsSnapshot::update(const Settings &settings)
{
    const std::lock_guard lock(m_mutex);
    // An empty optional differs from any value, so the first update is always taken.
    if (m_settings != settings)
        m_settings = settings;
}

bool SettingsSnapshot::isEmpty() const
{
    const std::lock_guard lock(m_mutex);
    return !m_settings;
}

int SettingsSnapshot::save() const
{
    // Copied under the lock but written outside it, so that a slow store does not hold up
    // update().
    std::optional<Settings> settings;
    {
        const std::lock_guard lock(m_mutex);
        settings = m_settings;
    }
    if (!settings)
        return 0;
    try {
        auto store = openSettingsStore(kSettingsKeyPath, settings->panelSeen);
        savePanelSettings(*store, settings->panel);
        store->close();
        // The close query hides the right eye first.
        for (auto [section, eye] : {std::pair{EyeSection::RightEye, &settings->right},
                                    std::pair{EyeSection::LeftEye, &settings->left}}) {
            if (!*eye)
                continue;
            auto eyeStore = openSettingsStore(kSettingsKeyPath, (*eye)->seen);
            saveEyePlace(*eyeStore, section, (*eye)->place);
            eyeStore->close();
        }
    } catch (const std::exception &error) {
        logError(error);
        return 1;
    }
    return 0;
}
