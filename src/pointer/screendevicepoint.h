#pragma once

#include <QPoint>
#include <QSize>

// The pointer places that the eyes compare with their own places are in the
// screen's device pixels, as the X server counts them. The toolkit's logical
// places on a scaled screen are mapped back here.

// The device pixel under a logical place on the screen, found from the screen
// the place lies on: its top-left corner is the same in both measures.
QPoint screenDevicePoint(QPoint logical);

// The size of the whole desktop in device pixels.
QSize screenDeviceSize();
