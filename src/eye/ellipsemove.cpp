#include "eye/ellipsemove.h"

#include "eye/ellipserows.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows grouped into one band of the area, and the widest run of unchanged columns
// taken into one rectangle: a rectangle costs the output about as much as that many pixels.
constexpr int kBandRows = 8;
constexpr int kJoinedGap = 16;

// What a row shows at one column: the layer, the pen or the brush (told apart by
// colour only, so that a pupil filled in its rim's colour is one paint).
class RowPaint
{
public:
    RowPaint(const EllipseRow &row, bool brushIsPen) : m_row(row), m_brushIsPen(brushIsPen) {}

    int at(int x) const
    {
        if (m_row.brush.contains(x))
            return m_brushIsPen ? 1 : 2;
        for (const RowSpan &span : m_row.pen) {
            if (span.contains(x))
                return 1;
        }
        return 0;
    }

    // Where the paint may change from one column to the next: each span's first column
    // and the one after its last.
    int edges(int *to) const
    {
        int n = 0;
        const auto add = [&](const RowSpan &span) {
            if (!span.isEmpty()) {
                to[n++] = span.first;
                to[n++] = span.last + 1;
            }
        };
        for (const RowSpan &span : m_row.pen)
            add(span);
        add(m_row.brush);
        return n;
    }

private:
    EllipseRow m_row;
    bool m_brushIsPen;
};

// Appends the runs of columns where the two rows' paints differ, in order.
void differingRuns(const RowPaint &was, const RowPaint &now, std::vector<RowSpan> &runs)
{
    int edges[16];
    int n = was.edges(edges);
    n += now.edges(edges + n);
    std::sort(edges, edges + n);
    n = static_cast<int>(std::unique(edges, edges + n) - edges);
    for (int i = 0; i + 1 < n; ++i) {
        if (was.at(edges[i]) == now.at(edges[i]))
            continue;
        if (!runs.empty() && runs.back().last + 1 == edges[i])
            runs.back().last = edges[i + 1] - 1;
        else
            runs.push_back({edges[i], edges[i + 1] - 1});
    }
}

// Collects the changed runs of a band of rows and turns them into rectangles the
// band's changed rows high, sorted by column, never touching: appended in order,
// they make a region without merging.
class BandCover
{
public:
    void add(int y, const std::vector<RowSpan> &runs)
    {
        if (runs.empty())
            return;
        if (m_runs.empty())
            m_top = y;
        m_bottom = y;
        m_runs.insert(m_runs.end(), runs.begin(), runs.end());
    }

    void close(QRegion &area)
    {
        if (m_runs.empty())
            return;
        std::sort(m_runs.begin(), m_runs.end(),
                  [](const RowSpan &a, const RowSpan &b) { return a.first < b.first; });
        RowSpan joined = m_runs.front();
        for (const RowSpan &run : m_runs) {
            if (run.first > joined.last + kJoinedGap) {
                area += rect(joined);
                joined = run;
            } else {
                joined.last = std::max(joined.last, run.last);
            }
        }
        area += rect(joined);
        m_runs.clear();
    }

private:
    QRect rect(const RowSpan &run) const
    {
        return QRect(run.first, m_top, run.last - run.first + 1, m_bottom - m_top + 1);
    }

    std::vector<RowSpan> m_runs;
    int m_top = 0;
    int m_bottom = 0;
};

} // namespace

QRegion moveEllipse(QImage &frame, const QImage &layer, const GdiBox &from, const GdiBox &to,
                    const QColor &penColour, const QColor &brushColour, int rimWidth)
{
    Q_ASSERT(frame.size() == layer.size() && frame.depth() == 32 && layer.depth() == 32);
    const EllipseRows was(from, rimWidth, frame.width());
    const EllipseRows now(to, rimWidth, frame.width());
    const QRgb pen = penColour.rgb();
    const QRgb brush = brushColour.rgb();
    const QRgb nowBrush = now.filledWithPen() ? pen : brush;
    const bool wasBrushIsPen = was.filledWithPen() || brush == pen;
    const bool nowBrushIsPen = now.filledWithPen() || brush == pen;

    QRegion area;
    BandCover band;
    std::vector<RowSpan> runs;
    const int top = std::max(std::min(from.y1, to.y1), 0);
    const int bottom = std::min(std::max(from.y2, to.y2), frame.height());
    for (int y = top; y < bottom; ++y) {
        if (y > top && (y - top) % kBandRows == 0)
            band.close(area);
        const EllipseRow nowRow = now.row(y);
        runs.clear();
        differingRuns(RowPaint(was.row(y), wasBrushIsPen), RowPaint(nowRow, nowBrushIsPen), runs);
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        const auto *ground = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (const RowSpan &run : runs) {
            std::memcpy(line + run.first, ground + run.first, (run.last - run.first + 1) * 4);
            paintEllipseRow(line, nowRow, pen, nowBrush, run);
        }
        band.add(y, runs);
    }
    band.close(area);
    return area;
}
