/*
 * Gathers written text into lines, lays each line out as placed pieces on pages held in memory,
 * and paints those pages only at the close. A job runs from open through any number of writes and
 * line ends to close, with the painter active throughout; laying out a line without it throws.
 * Unfinished text waits in m_pending between writes, and m_y is where the next line's top falls on
 * the last page. Each piece keeps its own font, so a later font change leaves earlier lines as
 * they were.
 */
#include "fontviewer/lineprinter.h"

#include "fontviewer/coverageruns.h"
#include "fontviewer/linebreak.h"
#include "fontviewer/pagesequence.h"
#include "fontviewer/printerror.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

LinePrinter::LinePrinter(QPagedPaintDevice *device) : m_device(device)
{
}

LinePrinter::~LinePrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void LinePrinter::open()
{
    if (!m_painter.begin(m_device))
        throw PrintError(kCannotStartPrinting);
    m_y = 0;
    // One empty page from the start: printLine appends to the last page without checking that
    // there is one.
    m_pages = {QList<Placed>()};
    m_pending.clear();
}

void LinePrinter::write(const QString &text)
{
    // CR LF, LF and CR each end a line. Found without QRegularExpression: a job prints on a
    // thread of its own, and at such a thread's end the MinGW build now and then crashes freeing
    // the per-thread stack that Qt's regular expressions keep.
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (view[i] != u'\r' && view[i] != u'\n')
            continue;
        m_pending += view.sliced(start, i - start);
        endLine();
        // A CR LF pair ends one line: in "a\r\nb" the CR at 1 ends "a", i steps to 2 and start
        // becomes 3.
        if (view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    m_pending += view.sliced(start);
}

void LinePrinter::endLine()
{
    // Emptied before printing, so a line whose printing throws is not still pending at a later
    // close.
    const QString line = m_pending;
    m_pending.clear();
    printLine(line);
}

void LinePrinter::close()
{
    if (!m_pending.isEmpty())
        endLine();
    sendPages();
    if (!m_painter.end())
        throw PrintError(kCannotEndPrinting);
}

void LinePrinter::printLine(const QString &line)
{
    if (!m_painter.isActive())
        throw PrintError("プリンタが印刷中ではありません。");
    const QFont font(m_font, m_device);
    const QFontMetricsF metrics(font, m_device);
    // Which characters go to the fallback face, as the preview shows them.
    const bool linked = !m_fallbackFace.isEmpty() && font.families().value(0) != m_fallbackFace;
    QFont fallback = font;
    if (linked) {
        // Only the size carries over from m_font, which must therefore be set in points; weight
        // and slant do not.
        fallback = QFont(m_fallbackFace);
        fallback.setPointSizeF(m_font.pointSizeF());
        fallback.setStyleStrategy(QFont::NoFontMerging);
        fallback = QFont(fallback, m_device);
    }
    const QFontMetricsF fallbackMetrics(fallback, m_device);
    QList<CoverageRun> runs{{0, line.size(), false}};
    if (linked) {
        runs = coverageRuns(line, [&metrics](char32_t c) { return metrics.inFontUcs4(c); });
        if (runs.isEmpty())
            runs = {{0, 0, false}};
    }
    bool borrows = false;
    for (const CoverageRun &run : runs)
        borrows = borrows || run.missing;
    // A line holding both faces is as tall as the taller of them.
    const qreal ascent =
        borrows ? qMax(metrics.ascent(), fallbackMetrics.ascent()) : metrics.ascent();
    const qreal descent =
        borrows ? qMax(metrics.descent(), fallbackMetrics.descent()) : metrics.descent();
    // With ascents 10 and 12, descents 3 and 2 and no leading, a mixed line is 12 + 3 = 15 high.
    const qreal height = qMax(metrics.lineSpacing(), ascent + descent + metrics.leading());

    // The stretches of line[start, start + length) with the face of each.
    const auto pieces = [&runs](qsizetype start, qsizetype length) {
        QList<CoverageRun> cut;
        for (const CoverageRun &run : runs) {
            // Runs {0, 4} and {4, 3} cut to start 2, length 4 give {2, 2} and {4, 2}.
            const qsizetype from = qMax(start, run.start);
            const qsizetype to = qMin(start + length, run.start + run.length);
            if (to > from)
                cut.append({from, to - from, run.missing});
        }
        return cut;
    };
    const auto advance = [&](const CoverageRun &piece) {
        return (piece.missing ? fallbackMetrics : metrics)
            .horizontalAdvance(line.mid(piece.start, piece.length));
    };
    const auto width = [&](QStringView piece) {
        qreal total = 0;
        // The offset comes from the pointers, so the piece must be a view into line itself, never
        // a copy.
        for (const CoverageRun &cut : pieces(piece.data() - line.constData(), piece.size()))
            total += advance(cut);
        return total;
    };

    const qreal pageWidth = m_device->width();
    const qreal pageHeight = m_device->height();
    qsizetype start = 0;
    // An empty line yields one piece of length 0: nothing is placed, yet m_y still moves down.
    for (const qsizetype length : breakToWidth(line, pageWidth, width)) {
        // A line taller than the page stays at the top of one, since m_y is 0 there and no blank
        // page is added.
        if (m_y > 0 && m_y + height > pageHeight) {
            m_pages.append(QList<Placed>());
            m_y = 0;
        }
        qreal x = 0;
        for (const CoverageRun &cut : pieces(start, length)) {
            m_pages.back().append({cut.missing ? fallback : font, QPointF(x, m_y + ascent),
                                   line.mid(cut.start, cut.length)});
            x += advance(cut);
        }
        start += length;
        m_y += height;
    }
}

void LinePrinter::sendPages()
{
    const QList<int> sequence = pageSequence(pageCount(), printRunOf(*m_device));
    for (qsizetype n = 0; n < sequence.size(); ++n) {
        // Beginning the painter already started the first page.
        if (n > 0 && !m_device->newPage())
            throw PrintError(kCannotStartPage);
        for (const Placed &placed : m_pages[sequence[n]]) {
            m_painter.setFont(placed.font);
            m_painter.drawText(placed.at, placed.text);
        }
    }
}
