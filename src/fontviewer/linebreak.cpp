#include "fontviewer/linebreak.h"

#include <QTextBoundaryFinder>

QList<qsizetype> breakToWidth(QStringView line, qreal maxWidth,
                              const std::function<qreal(QStringView)> &width)
{
    QList<qsizetype> pieces;
    if (line.isEmpty()) {
        pieces.append(0);
        return pieces;
    }
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.data(), line.size());
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.append(at);

    qsizetype start = 0;
    qsizetype lastFit = 0; // the last boundary whose piece from `start` fits
    for (qsizetype i = 0; i < boundaries.size(); ++i) {
        const qsizetype end = boundaries[i];
        if (width(line.sliced(start, end - start)) <= maxWidth) {
            lastFit = end;
            continue;
        }
        // One character wider than the page still takes a line of its own.
        const qsizetype cut = lastFit > start ? lastFit : end;
        pieces.append(cut - start);
        start = cut;
        lastFit = start;
        if (cut != end)
            --i; // measure this character again from the new start
    }
    if (start < line.size())
        pieces.append(line.size() - start);
    return pieces;
}
