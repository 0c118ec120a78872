#pragma once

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

    bool operator==(const PanelSettings &) const = default;
};

// Reads section "MainForm" in the stored order, each value defaulting to what
// `settings` already holds. A failing read throws StoreError and leaves the
// values not yet read as they were.
void loadPanelSettings(SettingsStore &store, PanelSettings &settings);

// Writes section "MainForm" in the stored order ("top" goes to "Mainform",
// which names the same section). Throws StoreError at the first failing write.
void savePanelSettings(SettingsStore &store, const PanelSettings &settings);
