#include "platform/displayplatform.h"

// Windows has one platform plugin, which sees the pointer everywhere.
void preferDisplayPlatform()
{
}
