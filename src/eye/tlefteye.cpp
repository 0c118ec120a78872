#include "tlefteye.h"

TLeftEye *LeftEye = nullptr;

TLeftEye::TLeftEye(EyeHost *host)
    : TEyeWindow(
          {EyeSide::Left, "LeftEye", QPoint(173, 147), QSize(109, 28), "LeftEye", "Left", true},
          host)
{
}
