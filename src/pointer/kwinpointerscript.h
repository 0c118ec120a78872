#pragma once

#include <QString>

// The KWin script that calls Moved(x, y) on the given bus service with the
// pointer's place: once when it starts, then on each move, at most once per
// 16 ms and always with the last place. Nothing runs while the pointer is still.
QString kwinPointerScript(const QString &service);
