#pragma once

#include <QPageRanges>

class QPagedPaintDevice;

// What a print dialog asked of a job beyond its content: the pages (empty for
// every page), the copies the program makes itself (1 where the print system
// makes them), whether copies are collated, and whether the last page comes first.
struct PrintRun
{
    QPageRanges pages;
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;

    // Whether the job prints page `page`, numbered from 1.
    bool prints(int page) const { return pages.isEmpty() || pages.contains(page); }
};

// The run a device was set up for: a printer's page range, copies and order as
// its dialog left them; any other device's page ranges, once each.
PrintRun printRunOf(const QPagedPaintDevice &device);
