#include "panel/storedeyes.h"

#include "eye/blinkstate.h"
#include "eye/eyepair.h"
#include "eye/raster.h"
#include "eye/teyewindow.h"
#include "pointer/pointersource.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace {
int bounded(int value, SettingRange range)
{
    return qBound(range.minimum, value, range.maximum);
}
} // namespace

std::optional<EyeShape> storedEyeShape(const PanelSettings &settings, EyeSide side,
                                       int screenHeight)
{
    const int least = PanelSettings::eyeSizeRange.minimum;
    if (settings.width > screenHeight || settings.pupixh > screenHeight)
        return std::nullopt;
    // The angle boxes keep a signed 16-bit position.
    const int angle =
        static_cast<qint16>(side == EyeSide::Left ? settings.lkakudo : settings.rkakudo);
    return EyeShape{std::max(least, settings.width), std::max(least, settings.pupixh),
                    bounded(angle, PanelSettings::angleRange)};
}

EyeLook storedEyeLook(const PanelSettings &settings)
{
    return {colorFromBgr(settings.shirome),
            colorFromBgr(settings.kurome),
            colorFromBgr(settings.mabuta),
            bounded(settings.rinkaku, PanelSettings::rinkakuRange),
            bounded(settings.kuromeSize, PanelSettings::kuromeSizeRange),
            bounded(settings.hiritu, PanelSettings::hirituRange)};
}

bool showEyesBeforePanel(TEyeWindow *left, TEyeWindow *right, const PanelSettings &settings,
                         PointerSource *pointer)
{
    if (settings.shut || !left || !right || !pointer)
        return false;
    // The panel brings the sizes to the height of the screen it is shown on; below the
    // lowest screen's height, whichever that is changes nothing.
    int lowest = INT_MAX;
    for (const QScreen *screen : QGuiApplication::screens())
        lowest = std::min(lowest, screen->geometry().height());
    const std::optional<EyeShape> leftShape = storedEyeShape(settings, EyeSide::Left, lowest);
    const std::optional<EyeShape> rightShape = storedEyeShape(settings, EyeSide::Right, lowest);
    if (!leftShape || !rightShape)
        return false;

    EyePair pair;
    pair.attach(left, right);
    pair.setShape(EyeSide::Left, *leftShape);
    pair.setShape(EyeSide::Right, *rightShape);
    pair.showFrames(storedEyeLook(settings), pointer->position(), BlinkState());
    // Above other windows from their first mapping on, when so stored.
    left->setKeptAbove(settings.topMost);
    right->setKeptAbove(settings.topMost);
    left->show();
    // 「両目」 off leaves the right eye hidden.
    if (settings.monoEye)
        right->show();
    return true;
}
