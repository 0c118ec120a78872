#pragma once

#include "teyewindow.h"

class TRightEye : public TEyeWindow
{
    Q_OBJECT

public:
    TRightEye();
};

extern TRightEye *RightEye;
