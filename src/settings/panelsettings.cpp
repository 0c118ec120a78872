/*
 * Copies the panel's values between a PanelSettings and the store, one store call per value. The
 * name given to a value in the load must match the one in the save, apart from case. The two
 * functions go through the values in different orders, so a throw partway leaves a different set
 * done in each.
 */
#include "settings/panelsettings.h"

#include "settings/settingsstore.h"

namespace {
constexpr const char *section = "MainForm";
// The values beyond the design's seventeen, named once for the load and the save.
constexpr const char *topMostName = "TopMost";
constexpr const char *dozeName = "Doze";
} // namespace

void loadPanelSettings(SettingsStore &store, PanelSettings &s)
{
    s.vis = store.readBool(section, "vis", s.vis);
    s.shirome = store.readInteger(section, "shirome", s.shirome);
    s.kurome = store.readInteger(section, "kurome", s.kurome);
    s.mabuta = store.readInteger(section, "mabuta", s.mabuta);
    s.mabataki = store.readBool(section, "mabataki", s.mabataki);
    s.pea = store.readBool(section, "pea", s.pea);
    s.monoEye = store.readBool(section, "MonoEye", s.monoEye);
    // Saved under "Mainform"; FileSettingsStore finds it here because it compares section names
    // without regard to ASCII case.
    s.top = store.readInteger(section, "top", s.top);
    s.kuromeSize = store.readInteger(section, "kuromeSize", s.kuromeSize);
    s.hiritu = store.readInteger(section, "hiritu", s.hiritu);
    s.left = store.readInteger(section, "left", s.left);
    s.width = store.readInteger(section, "width", s.width);
    s.pupixh = store.readInteger(section, "pupixh", s.pupixh);
    s.lkakudo = store.readInteger(section, "Lkakudo", s.lkakudo);
    s.rkakudo = store.readInteger(section, "Rkakudo", s.rkakudo);
    s.rinkaku = store.readInteger(section, "rinkaku", s.rinkaku);
    // The closed state is never carried over from before the load.
    s.shut = store.readBool(section, "N1", false);
    s.topMost = store.readBool(section, topMostName, s.topMost);
    // The check also covers the default taken from `s`: 60 is kept, while 61 or -5 becomes 0.
    const int doze = store.readInteger(section, dozeName, s.doze);
    s.doze = doze >= PanelSettings::dozeRange.minimum && doze <= PanelSettings::dozeRange.maximum
                 ? doze
                 : 0;
}

void savePanelSettings(SettingsStore &store, const PanelSettings &s)
{
    // In a file without this section, this first write creates the header, so it is spelled
    // "MainForm" before "Mainform" is used below.
    store.writeBool(section, "vis", s.vis);
    store.writeInteger(section, "shirome", s.shirome);
    store.writeInteger(section, "kurome", s.kurome);
    store.writeBool(section, "MonoEye", s.monoEye);
    store.writeInteger(section, "mabuta", s.mabuta);
    store.writeBool(section, "mabataki", s.mabataki);
    // The same section under another spelling; the store keeps the one already on file.
    store.writeInteger("Mainform", "top", s.top);
    store.writeInteger(section, "left", s.left);
    store.writeBool(section, "pea", s.pea);
    store.writeInteger(section, "kuromeSize", s.kuromeSize);
    store.writeInteger(section, "hiritu", s.hiritu);
    store.writeInteger(section, "width", s.width);
    store.writeInteger(section, "pupixh", s.pupixh);
    store.writeInteger(section, "Lkakudo", s.lkakudo);
    store.writeInteger(section, "Rkakudo", s.rkakudo);
    store.writeInteger(section, "rinkaku", s.rinkaku);
    store.writeBool(section, "N1", s.shut);
    store.writeBool(section, topMostName, s.topMost);
    // Written unchecked: a value outside dozeRange is stored as it is and becomes 0 at the next
    // load.
    store.writeInteger(section, dozeName, s.doze);
}
