#include "panel/eyesfromsettings.h"

#include "eye/raster.h"

#include <QtGlobal>
#include <algorithm>

namespace {
int bounded(int value, SettingRange range)
{
    return qBound(range.minimum, value, range.maximum);
}
} // namespace

EyeShape eyeShape(const PanelSettings &settings, EyeSide side)
{
    // The size bars reach up to the screen's height, which is not known here.
    const int least = PanelSettings::eyeSizeRange.minimum;
    // The angle boxes keep a signed 16-bit position.
    const int angle =
        static_cast<qint16>(side == EyeSide::Left ? settings.lkakudo : settings.rkakudo);
    return EyeShape{std::max(least, settings.width), std::max(least, settings.pupixh),
                    bounded(angle, PanelSettings::angleRange)};
}

EyeLook eyeLook(const PanelSettings &settings)
{
    return {colorFromBgr(settings.shirome),
            colorFromBgr(settings.kurome),
            colorFromBgr(settings.mabuta),
            bounded(settings.rinkaku, PanelSettings::rinkakuRange),
            bounded(settings.kuromeSize, PanelSettings::kuromeSizeRange),
            bounded(settings.hiritu, PanelSettings::hirituRange)};
}
