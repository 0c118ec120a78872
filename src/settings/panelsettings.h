#pragma once

#include "settings/settingrange.h"

class SettingsStore;

// The control panel's persisted values, as loaded by its creation handler and
// saved by its close query. Positions are raw integers: the panel brings them
// into its controls' ranges when it applies them.
struct PanelSettings
{
    bool vis = true;        // "vis": the panel is shown
    int shirome = 16777215; // "shirome": colour of the white, 0x00BBGGRR
    int kurome = 0;         // "kurome": colour of the pupil
    int mabuta = 0;         // "mabuta": colour of the eyelid
    bool mabataki = false;  // "mabataki": random blinking, 「瞬き」
    bool pea = true;        // "pea": right eye docked to the left, 「ペア」
    bool monoEye = true;    // "MonoEye": true = both eyes shown (「両目」), not one
    int top = 146;          // "top": the panel's place (written to "Mainform")
    int kuromeSize = 100;   // "kuromeSize": pupil size, percent
    int hiritu = 100;       // "hiritu": pupil width to height, percent
    int left = 392;         // "left": the panel's place
    int width = 40;         // "width": eye width, pixels
    int pupixh = 30;        // "pupixh": eye height, pixels
    int lkakudo = 0;        // "Lkakudo": left eye's angle, degrees
    int rkakudo = 0;        // "Rkakudo": right eye's angle, degrees
    int rinkaku = 2;        // "rinkaku": outline width, pixels
    bool shut = false;      // "N1": eyes closed from the menu, 「目を閉じる」
    bool topMost = false;   // "TopMost": eyes above others, 「いつも手前に表示」
    int doze = 0;           // "Doze": still minutes before they doze, 0 never, 「居眠り」

    // The ranges of the controls that show these values. The eye sizes reach up to
    // the screen's height once the panel is shown.
    static constexpr SettingRange eyeSizeRange{5, 100};
    static constexpr SettingRange kuromeSizeRange{0, 300};
    static constexpr SettingRange hirituRange{25, 200};
    static constexpr SettingRange angleRange{-45, 45};
    static constexpr SettingRange rinkakuRange{2, 50};
    // A stored doze outside this range reads as 0 (off); 「居眠り」 switches to the chosen time.
    static constexpr SettingRange dozeRange{1, 60};
    static constexpr int dozeChosenMinutes = 5;

    bool operator==(const PanelSettings &) const = default;
};

// Reads section "MainForm" in the stored order, each value defaulting to what
// `settings` already holds. A failing read throws StoreError and leaves the
// values not yet read as they were.
void loadPanelSettings(SettingsStore &store, PanelSettings &settings);

// Writes section "MainForm" in the stored order ("top" goes to "Mainform",
// which names the same section). Throws StoreError at the first failing write.
void savePanelSettings(SettingsStore &store, const PanelSettings &settings);
