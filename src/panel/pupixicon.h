#pragma once

#include <QIcon>

// The program's icon: two upright white eyes touching side by side, the left
// one a little larger, both looking right.
QIcon pupixIcon();
