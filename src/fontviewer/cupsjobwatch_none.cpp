#include "fontviewer/cupsjobwatch.h"

// Built where there is no CUPS: jobs are left to the platform's own reports.
QueueHandOver queueHandOver(const QPrinter &)
{
    return {};
}

void limitHandOverWaits()
{
}

void CupsJobWatch::watch(const QueueHandOver &, QWidget *)
{
}

CupsJobWatch::~CupsJobWatch() = default;
