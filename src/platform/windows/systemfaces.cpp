#include "platform/systemfaces.h"

// Windows resolves a family name inside the toolkit's own font database.
QString systemFaceFor(const QString &)
{
    return {};
}
