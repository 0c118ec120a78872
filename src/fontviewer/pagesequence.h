#pragma once

#include "fontviewer/printrun.h"

#include <QList>

// The pages of a document of `pageCount` pages that a job prints, in the order
// it prints them, numbered from 0: the pages of the run's range that exist,
// last first if asked, each copy in turn when collated, else each page as many
// times as there are copies.
QList<int> pageSequence(int pageCount, const PrintRun &run);
