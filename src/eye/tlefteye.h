#pragma once

#include "teyewindow.h"

class TLeftEye : public TEyeWindow
{
    Q_OBJECT

public:
    explicit TLeftEye(EyeHost *host);
};

extern TLeftEye *LeftEye;
