#include "cursorpointersource.h"

#include <QCursor>

QPoint CursorPointerSource::position()
{
    return QCursor::pos();
}
