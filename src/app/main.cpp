#include "app/tapplication.h"
#include "platform/terminationsignals.h"

int main(int argc, char *argv[])
{
    // Before anything else: a logoff during start-up then ends the program through its close
    // query, once there is one to run, rather than killing it.
    catchTerminationSignals();
#if defined(Q_OS_LINUX)
    // Only X11 tells a program where the pointer is on the whole screen; under
    // Wayland the program runs through XWayland unless told otherwise, and
    // makePointerSource() asks the desktop where X11 cannot see.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    TApplication application(argc, argv);
    return application.run();
}
