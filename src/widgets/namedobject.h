#pragma once

#include <QString>

// Names the object after the member that holds it, so that tests can find it.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
