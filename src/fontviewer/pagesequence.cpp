/*
 * Picks the pages in range, reverses them if asked, then repeats them for the copies.
 */
#include "fontviewer/pagesequence.h"

#include <algorithm>

QList<int> pageSequence(int pageCount, const PrintRun &run)
{
    QList<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        // The range counts pages from 1, the result from 0.
        if (run.prints(page))
            pages.append(page - 1);
    }
    if (run.lastPageFirst)
        std::reverse(pages.begin(), pages.end());
    const int copies = qMax(1, run.copies);
    QList<int> sequence;
    sequence.reserve(pages.size() * copies);
    // Pages 0 and 1 in two copies give 0, 1, 0, 1 collated, else 0, 0, 1, 1.
    if (run.collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.append(pages);
    } else {
        for (const int page : pages) {
            for (int copy = 0; copy < copies; ++copy)
                sequence.append(page);
        }
    }
    return sequence;
}
