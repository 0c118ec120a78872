#include "fontviewer/heaprelease.h"

// A C library without a way to ask this gives back what it can by itself.
void releaseFreedHeap()
{
}
