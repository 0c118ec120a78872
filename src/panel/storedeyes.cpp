#include "panel/storedeyes.h"

#include "eye/blinkstate.h"
#include "eye/eyepair.h"
#include "eye/teyewindow.h"
#include "panel/eyesfromsettings.h"
#include "pointer/pointersource.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>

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
    if (settings.width > lowest || settings.pupixh > lowest)
        return false;

    EyePair pair;
    pair.attach(left, right);
    pair.setShape(EyeSide::Left, eyeShape(settings, EyeSide::Left));
    pair.setShape(EyeSide::Right, eyeShape(settings, EyeSide::Right));
    pair.showFrames(eyeLook(settings), pointer->position(), BlinkState());
    // Above other windows from their first mapping on, when so stored.
    left->setKeptAbove(settings.topMost);
    right->setKeptAbove(settings.topMost);
    left->show();
    // 「両目」 off leaves the right eye hidden.
    if (settings.monoEye)
        right->show();
    return true;
}
