/*
 * Supplies the raw-input source as the system's pointer source, owned by `parent`.
 */
#include "pointer/systempointersource.h"

#include "platform/windows/rawinputpointersource.h"

PointerSource *createSystemPointerSource(QObject *parent)
{
    return new RawInputPointerSource(parent);
}
