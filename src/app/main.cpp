#include "app/tapplication.h"
#include "platform/displayplatform.h"
#include "platform/terminationsignals.h"

int main(int argc, char *argv[])
{
    // Before anything else: a logoff during start-up then ends the program through its close
    // query, once there is one to run, rather than killing it.
    catchTerminationSignals();
    preferDisplayPlatform();
    TApplication application(argc, argv);
    return application.run();
}
