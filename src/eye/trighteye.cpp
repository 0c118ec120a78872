/*
 * Hands the eye window base the right eye's fixed description.
 */
#include "eye/trighteye.h"

TRightEye *RightEye = nullptr;

TRightEye::TRightEye()
    : TEyeWindow(
          {EyeSide::Right, EyeSection::RightEye, "RightEye", QPoint(288, 144), QSize(104, 29)})
{
}
