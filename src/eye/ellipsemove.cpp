#include "eye/ellipsemove.h"

#include "eye/ellipserows.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Rows grouped into one band of the area, and the widest run of unchanged columns taken
// into one rectangle. Each rectangle is one image request, which costs the X server more
// than the unchanged pixels a taller band takes in (bands of 4 rows cost it 1.4 % of a core
// for a big eye at scale 2, bands of 32 rows 0.7 %).
constexpr int kBandRows = 32;
constexpr int kJoinedGap = 16;

using Row = EllipseMove::Row;

// The row as painting it leaves it: the brush over the pen spans over the ground, told
// apart by colour only, so that a pupil filled in its rim's colour is one paint.
Row flattened(const EllipseRow &painted, bool brushIsPen)
{
    std::array<int, 8> edges;
    int n = 0;
    const auto add = [&](const RowSpan &span) {
        if (!span.isEmpty()) {
            edges[n++] = span.first;
            edges[n++] = span.last + 1;
        }
    };
    for (const RowSpan &span : painted.pen)
        add(span);
    add(painted.brush);
    // A handful at most: sorted by insertion.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && edges[j - 1] > edges[j]; --j)
            std::swap(edges[j - 1], edges[j]);
    }
    n = static_cast<int>(std::unique(edges.begin(), edges.begin() + n) - edges.begin());

    const auto tokenAt = [&](int x) -> std::uint8_t {
        if (painted.brush.contains(x))
            return brushIsPen ? 1 : 2;
        for (const RowSpan &span : painted.pen) {
            if (span.contains(x))
                return 1;
        }
        return 0;
    };
    Row row;
    for (int i = 0; i + 1 < n; ++i) {
        const std::uint8_t token = tokenAt(edges[i]);
        if (row.pieces > 0 && row.token[row.pieces - 1] == token) {
            row.edge[row.pieces] = edges[i + 1];
        } else if (token != 0 || row.pieces > 0) {
            row.edge[row.pieces] = edges[i];
            row.token[row.pieces] = token;
            row.edge[++row.pieces] = edges[i + 1];
        }
    }
    // No ground piece at the end: the ground lies beyond the last edge anyway.
    while (row.pieces > 0 && row.token[row.pieces - 1] == 0)
        --row.pieces;
    return row;
}

// Walks a row's pieces from left to right: the paint at a column, and where it next changes.
class RowWalk
{
public:
    explicit RowWalk(const Row &row) : m_row(row) {}

    // Columns are asked in ascending order.
    std::uint8_t tokenAt(int x)
    {
        if (m_row.pieces == 0 || x < m_row.edge[0])
            return 0;
        while (m_next < m_row.pieces && x >= m_row.edge[m_next + 1])
            ++m_next;
        return m_next < m_row.pieces ? m_row.token[m_next] : 0;
    }
    // The first column after x where the paint may change.
    int nextEdge(int x) const
    {
        if (m_row.pieces == 0)
            return INT_MAX;
        if (x < m_row.edge[0])
            return m_row.edge[0];
        return m_next < m_row.pieces ? m_row.edge[m_next + 1] : INT_MAX;
    }

private:
    const Row &m_row;
    int m_next = 0;
};

const Row kNoRow;

// Appends the runs of columns where the two rows' paints differ, in order.
void differingRuns(const Row &was, const Row &now, std::vector<RowSpan> &runs)
{
    std::array<int, 18> edges;
    const auto end = std::merge(
        was.edge.begin(), was.edge.begin() + (was.pieces ? was.pieces + 1 : 0), now.edge.begin(),
        now.edge.begin() + (now.pieces ? now.pieces + 1 : 0), edges.begin());
    const int n = static_cast<int>(std::unique(edges.begin(), end) - edges.begin());
    RowWalk a(was);
    RowWalk b(now);
    for (int i = 0; i + 1 < n; ++i) {
        if (a.tokenAt(edges[i]) == b.tokenAt(edges[i]))
            continue;
        if (!runs.empty() && runs.back().last + 1 == edges[i])
            runs.back().last = edges[i + 1] - 1;
        else
            runs.push_back({edges[i], edges[i + 1] - 1});
    }
}

// Writes the ground's pixels from..to of row y: the plain colour within the row's plain
// span, the image's own pixels outside it.
void restoreGround(QRgb *line, const EllipseGround &ground, int y, int from, int to)
{
    const RowSpan plain = ground.plainRows[y];
    const int plainFrom = std::max(from, plain.first);
    const int plainTo = std::min(to, plain.last);
    if (plainFrom > plainTo) {
        const auto *image = reinterpret_cast<const QRgb *>(ground.image.constScanLine(y));
        std::memcpy(line + from, image + from, (to - from + 1) * sizeof(QRgb));
        return;
    }
    if (from < plainFrom)
        restoreGround(line, ground, y, from, plainFrom - 1);
    std::fill(line + plainFrom, line + plainTo + 1, ground.plain);
    if (plainTo < to)
        restoreGround(line, ground, y, plainTo + 1, to);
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

void EllipseMove::fillRows(Drawn &drawn)
{
    const EllipseRows rows(drawn.box, drawn.rimWidth, drawn.width);
    drawn.top = std::max(drawn.box.y1, 0);
    const int bottom = std::min(drawn.box.y2, drawn.height);
    drawn.rows.clear();
    for (const EllipseRow &row : rows.rows(drawn.top, bottom))
        drawn.rows.push_back(flattened(row, drawn.brushIsPen));
}

QRegion EllipseMove::move(QImage &frame, const EllipseGround &ground, const GdiBox &from,
                          const GdiBox &to, const QColor &pen, const QColor &brush, int rimWidth)
{
    Q_ASSERT(frame.size() == ground.image.size() && frame.depth() == 32 &&
             ground.image.depth() == 32 && ground.plainRows.size() == size_t(frame.height()));
    const auto drawn = [&](const GdiBox &box) {
        Drawn d;
        d.box = box;
        d.rimWidth = rimWidth;
        d.width = frame.width();
        d.height = frame.height();
        d.brushIsPen = EllipseRows(box, rimWidth, frame.width()).filledWithPen() || brush == pen;
        return d;
    };
    // The rows drawn last serve as the old ones when the ellipse moves on from there.
    Drawn was = drawn(from);
    if (m_now == was)
        std::swap(m_was, m_now);
    else {
        m_was = std::move(was);
        fillRows(m_was);
    }
    m_now = drawn(to);
    fillRows(m_now);

    const QRgb penRgb = pen.rgb();
    const QRgb brushRgb = brush.rgb();
    const auto rowOf = [](const Drawn &d, int y) -> const Row & {
        const int i = y - d.top;
        return i >= 0 && i < int(d.rows.size()) ? d.rows[i] : kNoRow;
    };

    QRegion area;
    BandCover band;
    std::vector<RowSpan> runs;
    const int top = std::max(std::min(from.y1, to.y1), 0);
    const int bottom = std::min(std::max(from.y2, to.y2), frame.height());
    for (int y = top; y < bottom; ++y) {
        if (y > top && (y - top) % kBandRows == 0)
            band.close(area);
        const Row &now = rowOf(m_now, y);
        runs.clear();
        differingRuns(rowOf(m_was, y), now, runs);
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (const RowSpan &run : runs) {
            // Each pixel written once: the paint that now covers it, or the ground.
            RowWalk walk(now);
            for (int x = run.first; x <= run.last;) {
                const std::uint8_t token = walk.tokenAt(x);
                const int to = std::min(run.last, walk.nextEdge(x) - 1);
                if (token == 0)
                    restoreGround(line, ground, y, x, to);
                else
                    std::fill(line + x, line + to + 1, token == 1 ? penRgb : brushRgb);
                x = to + 1;
            }
        }
        band.add(y, runs);
    }
    band.close(area);
    return area;
}
