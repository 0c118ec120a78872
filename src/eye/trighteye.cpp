#include "trighteye.h"

TRightEye *RightEye = nullptr;

TRightEye::TRightEye(EyeHost *host)
    : TEyeWindow(
          {EyeSide::Right, "RightEye", QPoint(288, 144), QSize(104, 29), "RightEye", "left", false},
          host)
{
}
