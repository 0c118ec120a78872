/*
 * Hands the eye window base the left eye's fixed description.
 */
#include "eye/tlefteye.h"

TLeftEye *LeftEye = nullptr;

TLeftEye::TLeftEye()
    : TEyeWindow({EyeSide::Left, EyeSection::LeftEye, "LeftEye", QPoint(173, 147), QSize(109, 28)})
{
}
