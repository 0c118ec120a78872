#include "fontviewer/documentprint.h"

#include "faces/narrowfacematching.h"
#include "fontviewer/heaprelease.h"
#include "fontviewer/pagesequence.h"
#include "fontviewer/printerror.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// Blocks laid out together at first; about four pages of the all-fonts sheet.
constexpr int kRunBlocks = 256;

// A page that begins with the first line of a block: printing can start afresh there.
struct PageStart
{
    int page = 0;
    int block = 0;
};

// A run of the document's blocks copied into a document of its own and laid out
// on the device from the top of a page, where it lays out as the whole would.
class BlockRun
{
public:
    BlockRun(const QTextDocument &source, PageStart start, int blocks, QPagedPaintDevice &device)
        : m_start(start), m_page(device.width(), device.height())
    {
        const QTextBlock first = source.findBlockByNumber(start.block);
        const QTextBlock after = source.findBlockByNumber(start.block + blocks);
        m_reachesEnd = !after.isValid();
        QTextCursor range(first);
        if (m_reachesEnd)
            range.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        else
            range.setPosition(after.position() - 1, QTextCursor::KeepAnchor);

        holdFaces(first, after, device);
        m_document.setUndoRedoEnabled(false);
        m_document.setDefaultFont(source.defaultFont());
        m_document.setDefaultTextOption(source.defaultTextOption());
        // Laid out on the device itself, so point sizes are true points on paper.
        m_document.documentLayout()->setPaintDevice(&device);
        m_document.setDocumentMargin(0);
        m_document.setPageSize(m_page);
        QTextCursor(&m_document).insertFragment(QTextDocumentFragment(range));
        // A fragment brings its first block's text but not that block's own format.
        QTextCursor(&m_document).setBlockFormat(first.blockFormat());
        m_pageCount = m_document.pageCount(); // lays the whole run out
    }

    // The pages of the source this run holds whole: all of them where it reaches
    // the source's end, else all but its last, which the next blocks may fill.
    int firstPage() const { return m_start.page; }
    int wholePages() const { return m_pageCount - (m_reachesEnd ? 0 : 1); }
    bool holds(int page) const { return page >= firstPage() && page < firstPage() + wholePages(); }
    bool reachesEnd() const { return m_reachesEnd; }
    int pageCount() const { return m_pageCount; }

    // The run's pages, its first one aside, that begin with the first line of a block.
    QList<PageStart> pageStarts() const
    {
        QList<PageStart> starts;
        int previousLastPage = 0;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            if (layout->lineCount() == 0)
                continue;
            const qreal top = layout->position().y();
            const int firstPage = pageAt(top + layout->lineAt(0).y());
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            if (block.blockNumber() > 0 && firstPage > previousLastPage)
                starts.append({m_start.page + firstPage, m_start.block + block.blockNumber()});
            previousLastPage = pageAt(top + last.y());
        }
        return starts;
    }

    void drawPage(QPainter &painter, int page)
    {
        const QRectF area(0, (page - m_start.page) * m_page.height(), m_page.width(),
                          m_page.height());
        painter.save();
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        m_document.drawContents(&painter, area);
        painter.restore();
    }

private:
    // Qt's font cache lets a face go as soon as nothing holds it, and drawing a
    // page lays its lines out again: without a hold from before the run is laid
    // out until it goes, every face would be loaded once for the layout and
    // once more for its page.
    void holdFaces(QTextBlock block, const QTextBlock &after, QPagedPaintDevice &device)
    {
        QStringList families;
        for (; block.isValid() && block != after; block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                m_faces.append(QFont(fragment.fragment().charFormat().font(), &device));
                families.append(m_faces.back().families());
            }
        }
        families.removeDuplicates();
        const NarrowFaceMatching narrow(families);
        for (const QFont &face : std::as_const(m_faces))
            QFontMetricsF(face).height(); // loads it
    }

    int pageAt(qreal y) const { return int(std::floor(y / m_page.height())); }

    PageStart m_start;
    QSizeF m_page;
    QTextDocument m_document;
    QList<QFont> m_faces;
    bool m_reachesEnd = false;
    int m_pageCount = 0;
};

// Lays the document out a run at a time from its start, and hands each run to
// `visit` with the pages it holds whole up to where the next run starts afresh.
// `visit` returns false to stop early.
template <typename Visit>
void walkRuns(const QTextDocument &document, QPagedPaintDevice &device, Visit visit)
{
    PageStart start;
    int blocks = kRunBlocks;
    for (;;) {
        BlockRun run(document, start, blocks, device);
        const QList<PageStart> begun = run.pageStarts();
        if (run.reachesEnd()) {
            visit(run, begun, run.firstPage() + run.pageCount());
            return;
        }
        if (begun.isEmpty()) {
            blocks *= 2; // one block longer than the run's pages: a longer run
            continue;
        }
        if (!visit(run, begun, begun.back().page))
            return;
        start = begun.back();
        blocks = kRunBlocks;
    }
}

// Ends a page before each further one and reports a device that fails.
class PageOutput
{
public:
    explicit PageOutput(QPagedPaintDevice &device) : m_device(device)
    {
        if (!m_painter.begin(&device))
            throw PrintError(kCannotStartPrinting);
    }

    void print(BlockRun &run, int page)
    {
        if (m_printed++ > 0 && !m_device.newPage()) {
            m_painter.end();
            throw PrintError(kCannotStartPage);
        }
        run.drawPage(m_painter, page);
    }

    void end()
    {
        if (!m_painter.end())
            throw PrintError(kCannotEndPrinting);
    }

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    int m_printed = 0;
};

// The run that holds `page` whole, from the last page start at or before it.
std::unique_ptr<BlockRun> runHolding(const QTextDocument &document, QPagedPaintDevice &device,
                                     const QList<PageStart> &starts, int page)
{
    auto start = std::upper_bound(starts.begin(), starts.end(), page,
                                  [](int p, const PageStart &s) { return p < s.page; });
    const PageStart from = *(start - 1);
    for (int blocks = kRunBlocks;; blocks *= 2) {
        auto run = std::make_unique<BlockRun>(document, from, blocks, device);
        if (run->holds(page) || run->reachesEnd())
            return run;
    }
}

void printPages(const QTextDocument &document, QPagedPaintDevice &device)
{
    const PrintRun job = printRunOf(device);
    PageOutput output(device);
    if (job.copies <= 1 && !job.lastPageFirst) {
        // Each page once and in order: laid out and printed in one go, every
        // face loaded once.
        const int lastWanted = job.pages.isEmpty() ? INT_MAX : job.pages.lastPage() - 1;
        walkRuns(document, device, [&](BlockRun &run, const QList<PageStart> &, int until) {
            for (int page = run.firstPage(); page < until && page <= lastWanted; ++page) {
                if (job.prints(page + 1))
                    output.print(run, page);
            }
            return until <= lastWanted;
        });
        output.end();
        return;
    }

    // Pages again or backwards: the page count and where pages begin first.
    QList<PageStart> starts{PageStart()};
    int pageCount = 0;
    walkRuns(document, device, [&](BlockRun &, const QList<PageStart> &begun, int until) {
        starts.append(begun);
        pageCount = until;
        return true;
    });
    std::unique_ptr<BlockRun> run;
    for (const int page : pageSequence(pageCount, job)) {
        if (!run || !run->holds(page)) {
            run.reset(); // its faces go before the next run's come
            run = runHolding(document, device, starts, page);
        }
        output.print(*run, page);
    }
    output.end();
}

} // namespace

void printDocument(const QTextDocument &document, QPagedPaintDevice &device)
{
    // Printed on a thread of its own while this one waits, as it would wait for a
    // printout here: the faces the printout loads are kept in that thread's font
    // cache, which goes with the thread at once. Kept in this thread's cache, the
    // faces a print device holds to the job's end (all of them) would all be let go
    // one by one the next time any text here needed a face: seconds with thousands.
    // A job already on a thread of its own is printed there, where it is handed over.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        printPages(document, device);
        return;
    }
    // A document makes its root frame, a child of its own, when first asked for it (a plain
    // text layout never asks): asked here, it is made on the document's thread.
    document.rootFrame();
    std::exception_ptr failure;
    const std::unique_ptr<QThread> printing(QThread::create([&] {
        try {
            printPages(document, device);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    printing->start();
    printing->wait();
    releaseFreedHeap();
    if (failure)
        std::rethrow_exception(failure);
}
