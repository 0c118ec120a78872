/*
 * Binds the shared eye window to the left eye's fixed traits.
 */
#pragma once

#include "eye/teyewindow.h"

class TLeftEye : public TEyeWindow
{
    Q_OBJECT

public:
    TLeftEye();
};

extern TLeftEye *LeftEye;
