#pragma once

#include <QString>

// The family of the face the system's own font matching gives for `family` (an alias such
// as "Sans Serif", or the toolkit's default), where Qt lists it too; empty where the system
// leaves the name to Qt.
QString systemFaceFor(const QString &family);
