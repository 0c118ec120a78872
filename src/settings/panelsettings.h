#pragma once

#include "settings/settingrange.h"

class SettingsStore;

// The control panel's persisted values, as loaded by its creation handler and
// saved by its close query. Positions are raw integers: the panel brings them
// into its controls' ranges when it applies them.
struct PanelSettings
{
    bool vis = true;
    int shirome = 16777215;
    int kurome = 0;
    int mabuta = 0;
    bool mabataki = false;
    bool pea = true;
    bool monoEye = true;
    int top = 146;
    int kuromeSize = 100;
    int hiritu = 100;
    int left = 392;
    int width = 40;
    int pupixh = 30;
    int lkakudo = 0;
    int rkakudo = 0;
    int rinkaku = 2;
    bool shut = false;

    // The ranges of the controls that show these values. The eye sizes reach up to
    // the screen's height once the panel is shown.
    static constexpr SettingRange eyeSizeRange{5, 100};
    static constexpr SettingRange kuromeSizeRange{0, 300};
    static constexpr SettingRange hirituRange{25, 200};
    static constexpr SettingRange angleRange{-45, 45};
    static constexpr SettingRange rinkakuRange{2, 50};

    bool operator==(const PanelSettings &) const = default;
};

// Reads section "MainForm" in the stored order, each value defaulting to what
// `settings` already holds. A failing read throws StoreError and leaves the
// values not yet read as they were.
void loadPanelSettings(SettingsStore &store, PanelSettings &settings);

// Writes section "MainForm" in the stored order ("top" goes to "Mainform",
// which names the same section). Throws StoreError at the first failing write.
void savePanelSettings(SettingsStore &store, const PanelSettings &settings);
