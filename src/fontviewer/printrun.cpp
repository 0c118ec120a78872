#include "fontviewer/printrun.h"

#include <QPrinter>

PrintRun printRunOf(const QPagedPaintDevice &device)
{
    PrintRun run;
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (!printer) {
        run.pages = device.pageRanges();
        return run;
    }
    if (printer->printRange() == QPrinter::PageRange)
        run.pages = printer->pageRanges();
    // A print queue makes the copies of a job itself; a PDF file holds them all.
    run.copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    run.collate = printer->collateCopies();
    run.lastPageFirst = printer->pageOrder() == QPrinter::LastPageFirst;
    return run;
}
