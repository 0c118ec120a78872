/*
 * Binds the shared eye window to the right eye's fixed traits.
 */
#pragma once

#include "eye/teyewindow.h"

class TRightEye : public TEyeWindow
{
    Q_OBJECT

public:
    TRightEye();
};

extern TRightEye *RightEye;
