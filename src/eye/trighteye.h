#pragma once

#include "teyewindow.h"

class TRightEye : public TEyeWindow
{
    Q_OBJECT

public:
    explicit TRightEye(EyeHost *host);
};

extern TRightEye *RightEye;
