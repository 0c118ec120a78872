#include "platform/trayhost.h"

bool trayIsNotifierHost()
{
    // The Windows notification area reports a double click as such.
    return false;
}
