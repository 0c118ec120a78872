#include "platform/displayplatform.h"

#include <QByteArray>
#include <QtGlobal>

void preferDisplayPlatform()
{
    // Only X11 tells a program where the pointer is on the whole screen; under
    // Wayland the program runs through XWayland unless told otherwise, and
    // makePointerSource() asks the desktop where X11 cannot see.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
