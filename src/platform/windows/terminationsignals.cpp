#include "platform/terminationsignals.h"

// The session's end reaches a Windows program as a message, which Qt's session management
// turns into the quit the logoff watcher hears: there are no signals to catch.
int catchTerminationSignals()
{
    return -1;
}

void drainTerminationSignals(int)
{
}

void releaseTerminationSignals()
{
}

int terminationWatchSocket()
{
    return -1;
}

bool awaitTerminationSignal(int)
{
    return false;
}
