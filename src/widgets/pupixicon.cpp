/*
 * Wraps a new PupixIconEngine in a QIcon, which takes ownership of it.
 */
#include "widgets/pupixicon.h"

#include "widgets/pupixiconengine.h"

QIcon pupixIcon()
{
    return QIcon(new PupixIconEngine);
}
