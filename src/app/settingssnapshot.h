#pragma once

#include "settings/eyeplacesettings.h"
#include "settings/panelsettings.h"
#include "settings/seenvalues.h"

#include <mutex>
#include <optional>

// The settings as they stand, kept ready so that another thread can save them when the
// user-interface thread cannot: the control panel's values and the places of the eyes shown,
// each with what its window has seen of the store.
class SettingsSnapshot
{
public:
    struct Eye
    {
        EyePlaceSettings place;
        SeenValues seen;
        bool operator==(const Eye &) const = default;
    };
    struct Settings
    {
        PanelSettings panel;
        SeenValues panelSeen;
        std::optional<Eye> right; // none for a hidden eye, which saved its place when hidden
        std::optional<Eye> left;
        bool operator==(const Settings &) const = default;
    };

    // From the user-interface thread; copies only what changed.
    void update(const Settings &settings);
    bool isEmpty() const;

    // From any thread: saves as the close query would, in its order and by the same store
    // rules, and stops at the first failure. 0, or 1 after one error line on standard error.
    int save() const;

private:
    mutable std::mutex m_mutex;
    std::optional<Settings> m_settings;
};
