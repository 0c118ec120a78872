#include "fontviewer/cupsjobwatch.h"

// Built where there is no CUPS: jobs are left to the platform's own reports.
void CupsJobWatch::watchLastJob(const QPrinter &, QWidget *)
{
}

CupsJobWatch::~CupsJobWatch() = default;
