/*
 * Queries Qt afresh on each call and keeps no state.
 */
#include "pointer/cursorpointersource.h"

#include "pointer/screendevicepoint.h"

#include <QCursor>

QPoint CursorPointerSource::position()
{
    return screenDevicePoint(QCursor::pos());
}
