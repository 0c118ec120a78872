#include "cursorpointersource.h"

#include "screendevicepoint.h"

#include <QCursor>

QPoint CursorPointerSource::position()
{
    return screenDevicePoint(QCursor::pos());
}
