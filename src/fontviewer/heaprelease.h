#pragma once

// Hands the heap's free pages back to the system. A print job frees the many faces it used
// on its own thread; the C library keeps what a thread freed for later use by that thread,
// which is gone, so without this the job's whole size stays resident after it.
void releaseFreedHeap();
