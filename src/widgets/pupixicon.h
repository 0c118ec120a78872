#pragma once

#include "widgets/pupixiconpicture.h"

#include <QIcon>

// The program's icon, painted afresh at each size it is shown at.
QIcon pupixIcon();
