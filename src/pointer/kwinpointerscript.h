#pragma once

#include <QString>

// The KWin script that calls Moved(x, y) on the given bus service with the
// pointer's place: once when it starts, then on each move, at most once per
// 16 ms and always with the last place. Nothing runs while the pointer is still.
// Screen(width, height) tells the size of the whole screen in the same measure,
// first and whenever it changes.
QString kwinPointerScript(const QString &service);
