#include "fontviewer/heaprelease.h"

#include <malloc.h>

void releaseFreedHeap()
{
    malloc_trim(0); // every arena, the print thread's too
}
