// Area fills: pattern rectangles, gradients, polygons of several rings by
// scan lines with the even-odd rule, batches of triangles, and the
// preparation of point rings held in an array.
#include "render/CDrawI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/CClipRgn.h"

namespace {

constexpr int kPatternRows = 8;

// Orders a list of scan-line edges by crossing; cheap when it is nearly in
// order already.
template <typename Edge>
void SortByCrossing(Edge* e, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        if (e[i - 1].x <= e[i].x)
            continue;
        const Edge moved = e[i];
        size_t j = i;
        for (; j > 0 && e[j - 1].x > moved.x; --j)
            e[j] = e[j - 1];
        e[j] = moved;
    }
}

inline bool SamePoint(const tagPOINT& a, const tagPOINT& b) { return a.x == b.x && a.y == b.y; }

// The four channels of a pixel, blue first.
struct Channels {
    int32_t c[4];
    explicit Channels(uint32_t px)
    {
        for (int i = 0; i < 4; ++i)
            c[i] = int32_t((px >> (8 * i)) & 0xFFu);
    }
};

// The colour at position t between two pixels: per channel the first
// colour plus the difference times t truncated toward zero, kept as a byte.
class GradientRamp {
public:
    GradientRamp(uint32_t from, uint32_t to) : m_from(from)
    {
        const Channels b(to);
        for (int i = 0; i < 4; ++i)
            m_diff[i] = b.c[i] - m_from.c[i];
    }

    uint32_t At(double t) const
    {
        uint32_t px = 0;
        for (int i = 0; i < 4; ++i)
            px |= (uint32_t(m_from.c[i] + int32_t(m_diff[i] * t)) & 0xFFu) << (8 * i);
        return px;
    }

private:
    Channels m_from;
    int32_t m_diff[4];
};

// t = min(distance, D) / D; a zero D (a rectangle of one pixel in the
// measured direction) gives the first colour instead of a number that is
// none.
inline double RadialT(uint32_t dist, uint32_t d)
{
    return d == 0 ? 0.0 : double(std::min(dist, d)) / double(d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Spans

// Stores pixel into x0 .. x1 of row y where the image and the clip region
// admit it, without blending.
void CDrawI::StoreClippedSpan(int32_t y, int32_t x0, int32_t x1, uint32_t pixel)
{
    if (y < 0 || uint32_t(y) >= m_bits.height || !m_bits.pixels)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min<int64_t>(x1, int64_t(m_bits.width) - 1);
    if (x0 > x1)
        return;
    uint32_t* row = m_bits.pixels + size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride);
    for (const StencilRun& run : m_clip->RowRuns(y, x0, x1))
        StoreSpan(row + run.x0, size_t(run.x1 - run.x0) + 1, pixel);
}

// ---------------------------------------------------------------------------
// Pattern and gradient rectangles

void* CDrawI::OnPatternRect(void* parm)
{
    MPARMPTRV(const MSGS_DrawPatternRect*, m, parm);
    if (!m || !m->rect || !m->rows)
        return IM_RTN_NOTHING;
    const RECT& r = *m->rect;
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min<int64_t>(r.right, int64_t(m_bits.width) - 1);
    const int32_t bottom = std::min<int64_t>(r.bottom, int64_t(m_bits.height) - 1);
    m_source = &m_fillPixel;
    for (int32_t y = top; y <= bottom; ++y) {
        const uint8_t bits = m->rows[y & (kPatternRows - 1)];
        if (bits == 0xFF) {
            WriteRows(y, y, left, right);
            continue;
        }
        if (bits == 0 || !MoveTo(left, y))
            continue;
        for (int32_t x = left; x <= right; ++x, StepRight())
            if (bits & (0x80u >> (x & 7)))
                WritePixel();
    }
    return IM_RTN_NOTHING;
}

void* CDrawI::OnGradient(void* parm)
{
    MPARMPTRV(const MSGS_DrawGradient*, m, parm);
    if (!m || !m->rect || m->kind < 0 || m->kind > 6)
        return IM_RTN_NOTHING;
    const RECT r = *m->rect;
    const GradientRamp ramp(ResolvePixel(m->color1), ResolvePixel(m->color2));
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min<int64_t>(r.right, int64_t(m_bits.width) - 1);
    const int32_t bottom = std::min<int64_t>(r.bottom, int64_t(m_bits.height) - 1);
    if (left > right || top > bottom)
        return IM_RTN_NOTHING;

    uint32_t colour = 0;
    const SourceScope scope(*this, &colour);
    if (m->kind == 0) {
        // Every pixel of a row takes the row's colour; t grows row by row.
        const double step = 1.0 / double(int64_t(r.bottom) - r.top + 1);
        double t = double(int64_t(top) - r.top) * step;
        for (int32_t y = top; y <= bottom; ++y, t += step) {
            colour = ramp.At(t);
            WriteRows(y, y, left, right);
        }
        return IM_RTN_NOTHING;
    }

    // The distances of the radial kinds.
    const int32_t cx = int32_t(r.left + (int64_t(r.right) - r.left) / 2);
    const int32_t cy = int32_t(r.top + (int64_t(r.bottom) - r.top) / 2);
    const uint32_t diagonal = IntDist(r.left, r.top, r.right, r.bottom);
    const uint32_t halfDiagonal = diagonal / 2;
    const uint32_t halfHeight = IntDist(r.left, r.top, r.left, r.bottom) / 2;
    const uint32_t halfWidth = IntDist(r.left, r.top, r.right, r.top) / 2;
    const double step = 1.0 / double(int64_t(r.right) - r.left + 1);
    for (int32_t y = top; y <= bottom; ++y) {
        if (!MoveTo(left, y))
            continue;
        double t = double(int64_t(left) - r.left) * step;
        for (int32_t x = left; x <= right; ++x, StepRight(), t += step) {
            switch (m->kind) {
            case 1: colour = ramp.At(t); break;
            case 2: colour = ramp.At(RadialT(IntDist(r.left, r.top, x, y), diagonal)); break;
            case 3: colour = ramp.At(RadialT(IntDist(r.right, r.top, x, y), diagonal)); break;
            case 4: colour = ramp.At(RadialT(IntDist(cx, cy, x, y), halfDiagonal)); break;
            case 5: colour = ramp.At(RadialT(IntDist(x, cy, x, y), halfHeight)); break;
            default: colour = ramp.At(RadialT(IntDist(cx, y, x, y), halfWidth)); break;
            }
            WritePixel();
        }
    }
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Polygons

void* CDrawI::OnFillPolygon(void* parm)
{
    MPARMPTRV(const MSGS_DrawPolyline*, m, parm);
    if (m)
        FillRings(m->pts, &m->n, 1);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillPolyPolygon(void* parm)
{
    MPARMPTRV(const MSGS_DrawPolyPolygon*, m, parm);
    if (m)
        FillRings(m->pts, m->counts, m->n);
    return IM_RTN_NOTHING;
}

// Builds the edge table: for every edge that can cross a row of the image,
// the rows on which it counts. A ring's edges join consecutive points (no
// edge closes the ring). An edge counts from its start row up to the row
// before its end, and on its end row too when the next non-horizontal edge
// of the ring turns back vertically: a vertex the outline passes through
// is counted once, a local top or bottom twice.
void CDrawI::CollectEdges(const tagPOINT* pts, const int32_t* counts, int32_t rings)
{
    m_polyEdges.clear();
    const int64_t width = m_bits.width;
    const int64_t height = m_bits.height;
    for (int32_t k = 0; k < rings; pts += counts[k], ++k) {
        const int32_t nEdges = counts[k] - 1;
        if (nEdges < 1)
            continue;
        // The next non-horizontal edge after the last one wraps to the first.
        int32_t next = -1;
        for (int32_t j = 0; j < nEdges && next < 0; ++j)
            if (pts[j].y != pts[j + 1].y)
                next = j;
        if (next < 0)
            continue;
        // Table entries of the edge walked just before (the next one in the
        // ring) and of the ring's last non-horizontal edge, whose next one
        // is walked last; -1 when not in the table.
        int32_t afterEntry = -1;
        int32_t wrapEntry = -1;
        bool wrapUp = false;
        for (int32_t i = nEdges - 1; i >= 0; --i) {
            const tagPOINT p = pts[i];
            const tagPOINT q = pts[i + 1];
            if (p.y == q.y)
                continue;
            const int32_t after = next;
            const int32_t nextEntry = afterEntry;
            const bool wraps = after < i;
            next = i;
            afterEntry = -1;
            if (after == i)
                continue;   // every other edge of the ring is horizontal
            if ((p.y < 0 && q.y < 0) || (p.y >= height && q.y >= height) || (p.x >= width && q.x >= width))
                continue;
            const bool up = q.y < p.y;
            const bool turns = up != (pts[after + 1].y < pts[after].y);
            PolyEdge e{};
            if (up) {
                e.first = turns ? q.y : q.y + 1;
                e.run.last = p.y;
            } else {
                e.first = p.y;
                e.run.last = turns ? q.y : q.y - 1;
            }
            if (e.first > e.run.last || e.run.last < 0 || e.first >= height)
                continue;
            // The crossing on row y is x0 + trunc((y - y0) * dx / dy).
            const int64_t dx = int64_t(q.x) - p.x;
            const int64_t dy = int64_t(q.y) - p.y;
            const int64_t den = dy < 0 ? -dy : dy;
            const int64_t inc = dy < 0 ? -dx : dx;
            e.y0 = p.y;
            e.x0 = p.x;
            e.run.den = uint32_t(den);
            e.run.stepQuot = FloorDiv(inc, den);
            e.run.stepRem = uint32_t(inc - e.run.stepQuot * den);
            e.run.negative = dx < 0 ? 1 : 0;
            e.run.follow = -1;
            const int32_t entry = int32_t(m_polyEdges.size());
            m_polyEdges.push_back(e);
            afterEntry = entry;
            // Where the outline passes through a vertex, the edge above it
            // hands over to the edge below on the next row.
            if (!turns) {
                if (wraps) {
                    wrapEntry = entry;
                    wrapUp = up;
                } else if (nextEntry >= 0) {
                    up ? ChainEdges(nextEntry, entry) : ChainEdges(entry, nextEntry);
                }
            }
        }
        // The ring's first non-horizontal edge, walked last, comes after
        // its last one.
        if (wrapEntry >= 0 && afterEntry >= 0)
            wrapUp ? ChainEdges(afterEntry, wrapEntry) : ChainEdges(wrapEntry, afterEntry);
    }
}

// The upper edge ends on the row before the lower one starts: the lower
// one takes over the upper one's place in the active list.
void CDrawI::ChainEdges(int32_t upper, int32_t lower)
{
    PolyEdge& a = m_polyEdges[size_t(upper)];
    PolyEdge& b = m_polyEdges[size_t(lower)];
    if (int64_t(b.first) != int64_t(a.run.last) + 1)
        return;
    a.run.follow = lower;
    b.chained = 1;
}

void CDrawI::FillRings(const tagPOINT* pts, const int32_t* counts, int32_t rings)
{
    if (!pts || !counts || rings <= 0 || !m_bits.pixels)
        return;
    int64_t total = 0;
    for (int32_t k = 0; k < rings; ++k) {
        if (counts[k] < 0)
            return;
        total += counts[k];
    }
    if (total > kDrawMaxFillPoints)
        return;
    CollectEdges(pts, counts, rings);
    if (m_polyEdges.empty())
        return;
    // The table in order of first rows; rows above the image count as 0.
    // First rows lie inside the image, so a count per row sorts them.
    int32_t low = INT32_MAX;
    int32_t high = 0;
    for (const PolyEdge& e : m_polyEdges) {
        low = std::min(low, std::max(e.first, 0));
        high = std::max(high, e.first);
    }
    m_polyRowStart.assign(size_t(high - low) + 2, 0);
    for (const PolyEdge& e : m_polyEdges)
        ++m_polyRowStart[size_t(std::max(e.first, 0) - low) + 1];
    for (size_t r = 1; r < m_polyRowStart.size(); ++r)
        m_polyRowStart[r] += m_polyRowStart[r - 1];
    m_polyOrder.resize(m_polyEdges.size());
    for (size_t i = 0; i < m_polyEdges.size(); ++i) {
        const uint32_t row = uint32_t(std::max(m_polyEdges[i].first, 0));
        m_polyOrder[m_polyRowStart[row - uint32_t(low)]++] = uint64_t(row) << 32 | i;
    }

    const int32_t width = int32_t(m_bits.width);
    const int32_t lastRow = int32_t(m_bits.height) - 1;
    // Opaque direct colours are stored without the writer, but in their
    // resolved form (the palette's switches apply) and inside the clip.
    // A clip of plain rectangles is one rectangle for every span.
    const bool direct = m_fillColor >= 0xFF000000u && (m_fillPixel >> 24) == 255;
    const uint32_t pixel = m_fillPixel;
    RECT box{0, 0, width - 1, lastRow};
    const bool boxOnly = direct && m_clip->RectOnly(&box);
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, width - 1);
    box.bottom = std::min(box.bottom, lastRow);
    m_source = &m_fillPixel;

    // The crossing in columns -1 .. width.
    const auto place = [width](ScanEdge& e) {
        const int64_t x = e.pos + (e.negative & (e.rem != 0 ? 1 : 0));
        e.x = int32_t(std::clamp<int64_t>(x, -1, width));
    };

    const PolyEdge* edges = m_polyEdges.data();
    // An edge from the table as it stands on the given row.
    const auto startAt = [&place](const PolyEdge& pe, int32_t row) {
        ScanEdge e = pe.run;
        const int64_t rows = int64_t(row) - pe.y0;
        const int64_t inc = e.stepQuot * e.den + e.stepRem;
        // Rows and step are small but for huge coordinates.
        int64_t quot;
        if (rows > INT32_MIN && rows < INT32_MAX && inc > INT32_MIN && inc < INT32_MAX) {
            const int64_t num = rows * inc;
            quot = num / int64_t(e.den);
            if (num % int64_t(e.den) != 0 && num < 0)
                --quot;
            e.rem = uint32_t(num - quot * int64_t(e.den));
        } else {
            const __int128 num = __int128(rows) * inc;
            quot = int64_t(FloorDiv(num, e.den));
            e.rem = uint32_t(num - __int128(quot) * e.den);
        }
        e.pos = pe.x0 + quot;
        place(e);
        return e;
    };

    const uint64_t* order = m_polyOrder.data();
    const size_t nEdges = m_polyOrder.size();
    const auto firstRow = [order](size_t k) { return int32_t(order[k] >> 32); };
    m_polyActive.clear();
    size_t next = 0;
    int32_t y = firstRow(0);
    while (y <= lastRow) {
        // Edges active on the row before move on one row; ended ones drop
        // or hand over to the edge that continues the outline.
        ScanEdge* act = m_polyActive.data();
        size_t n = 0;
        bool ordered = true;
        int32_t before = INT32_MIN;
        for (size_t i = 0, count = m_polyActive.size(); i < count; ++i) {
            ScanEdge& e = act[i];
            if (e.last >= y) {
                const uint64_t rem = uint64_t(e.rem) + e.stepRem;
                const bool carry = rem >= e.den;
                e.rem = uint32_t(carry ? rem - e.den : rem);
                e.pos += e.stepQuot + (carry ? 1 : 0);
                place(e);
            } else if (e.follow >= 0) {
                e = startAt(edges[e.follow], y);
            } else {
                continue;
            }
            ordered &= before <= e.x;
            before = e.x;
            if (n != i)
                act[n] = e;
            ++n;
        }
        m_polyActive.resize(n);
        // The list stays ordered from the row before but for edges that
        // crossed, so an insertion sort is close to one pass.
        if (!ordered)
            SortByCrossing(act, n);
        // Edges that start here (at tops of the outline) are ordered among
        // themselves and merged in from the back, rather than each pushed
        // through the whole list.
        m_polyIncoming.clear();
        for (; next < nEdges && firstRow(next) <= y; ++next) {
            const PolyEdge& pe = edges[uint32_t(order[next])];
            if (pe.run.last >= y && !pe.chained)
                m_polyIncoming.push_back(startAt(pe, y));
        }
        if (!m_polyIncoming.empty()) {
            SortByCrossing(m_polyIncoming.data(), m_polyIncoming.size());
            m_polyActive.resize(n + m_polyIncoming.size());
            act = m_polyActive.data();
            const ScanEdge* in = m_polyIncoming.data();
            size_t i = n;
            size_t j = m_polyIncoming.size();
            size_t k = m_polyActive.size();
            while (j > 0) {
                if (i > 0 && act[i - 1].x > in[j - 1].x)
                    act[--k] = act[--i];
                else
                    act[--k] = in[--j];
            }
        }
        if (m_polyActive.empty()) {
            if (next >= nEdges)
                break;
            y = firstRow(next);
            continue;
        }
        act = m_polyActive.data();
        n = m_polyActive.size();
        // Pairs of crossings bound the spans, both columns included; an odd
        // crossing pairs with the image's width.
        uint32_t* row = m_bits.pixels + size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride);
        const bool rowInBox = y >= box.top && y <= box.bottom;
        for (size_t i = 0; i < n; i += 2) {
            int32_t xa = act[i].x;
            const int32_t xb = i + 1 < n ? act[i + 1].x : width;
            int32_t count = xb - xa + 1;
            if (xa + count > width)
                count = width - xa;
            if (xa < 0) {
                count += xa;
                xa = 0;
            }
            if (count <= 0)
                continue;
            if (boxOnly) {
                const int32_t from = std::max(xa, box.left);
                const int32_t to = std::min(xa + count - 1, box.right);
                if (rowInBox && from <= to)
                    StoreSpan(row + from, size_t(to - from) + 1, pixel);
            } else if (direct) {
                StoreClippedSpan(y, xa, xa + count - 1, pixel);
            } else {
                WriteRows(y, y, xa, xa + count - 1);
            }
        }
        ++y;
    }
}

// ---------------------------------------------------------------------------
// Triangles

void* CDrawI::OnFillTriangles(void* parm)
{
    MPARMPTRV(const MSGS_DrawFillTriangles*, m, parm);
    if (!m || !m->pts || m->n <= 0)
        return IM_RTN_NOTHING;
    m_source = &m_fillPixel;
    for (int32_t i = 0; i < m->n; ++i)
        FillTriangle(m->pts + size_t(i) * 3);
    return IM_RTN_NOTHING;
}

// One triangle by rows: the long edge from the top to the bottom point on
// one side, the upper and then the lower short edge on the other. Each row
// takes the edges' x one row further on and writes the columns of
// x = xl, xl + 1, ... while x < xr, truncated toward zero.
void CDrawI::FillTriangle(const tagPOINT* tri)
{
    tagPOINT p[3] = {tri[0], tri[1], tri[2]};
    if (p[1].y < p[0].y)
        std::swap(p[0], p[1]);
    if (p[2].y < p[1].y)
        std::swap(p[1], p[2]);
    if (p[1].y < p[0].y)
        std::swap(p[0], p[1]);
    const tagPOINT& top = p[0];
    const tagPOINT& mid = p[1];
    const tagPOINT& bot = p[2];
    const auto slope = [](const tagPOINT& a, const tagPOINT& b) {
        return a.y == b.y ? 0.0 : double(int64_t(b.x) - a.x) / double(int64_t(b.y) - a.y);
    };
    const double longSlope = slope(top, bot);
    const __int128 cross = __int128(int64_t(mid.y) - bot.y) * (int64_t(top.x) - bot.x) -
                           __int128(int64_t(top.y) - bot.y) * (int64_t(mid.x) - bot.x);
    const bool longOnLeft = cross >= 0;
    const int32_t lastRow = int32_t(m_bits.height) - 1;
    const double width = double(m_bits.width);

    // Rows from .. to - 1 between the long edge and one short edge.
    const auto band = [&](const tagPOINT& from, const tagPOINT& to, double shortSlope) {
        const int32_t y0 = std::max(from.y, 0);
        const int64_t y1 = std::min<int64_t>(int64_t(to.y) - 1, lastRow);
        if (from.y == to.y || y0 > y1)
            return;
        double xLong = top.x + longSlope * (double(y0) + 1 - top.y);
        double xShort = from.x + shortSlope * (double(y0) + 1 - from.y);
        for (int32_t y = y0; y <= y1; ++y, xLong += longSlope, xShort += shortSlope) {
            double x = longOnLeft ? xLong : xShort;
            const double xr = longOnLeft ? xShort : xLong;
            if (!(x < xr))
                continue;
            if (x <= -1.0)
                x += std::floor(-1.0 - x) + 1.0;   // the first x whose column is not negative
            if (x < 0.0 && x < xr) {
                // x in (-1, 0) and x + 1 both land in column 0.
                WriteRows(y, y, 0, 0);
                x += 1.0;
            }
            if (!(x < xr) || x >= width)
                continue;
            const double count = std::ceil(xr - x);
            const int32_t c0 = int32_t(x);
            const int32_t c1 = int32_t(std::min(double(c0) + count - 1.0, width - 1.0));
            WriteRows(y, y, c0, c1);
        }
    };
    band(top, mid, slope(top, mid));
    band(mid, bot, slope(mid, bot));
}

// ---------------------------------------------------------------------------
// Ring preparation

// Each ring loses points equal to the point kept before them and ends on
// its first point; the counts follow. An array that is not of points, or
// counts that ask for more points than it holds, leave everything as it
// was.
void* CDrawI::OnArrayPolylines(void* parm)
{
    MPARMPTRV(const MSGS_DrawArrayPolylines*, m, parm);
    if (!m || !m->points || !m->counts || m->n <= 0)
        return IM_RTN_NOTHING;
    auto* arr = static_cast<IArray*>(m->points);
    if (!arr->ArrayIsArray() || arr->ArrayElemSize() != sizeof(tagPOINT))
        return IM_RTN_NOTHING;
    int64_t total = 0;
    for (int32_t k = 0; k < m->n; ++k)
        total += std::max(m->counts[k], 0);
    if (total > int64_t(arr->ArrayCount()))
        return IM_RTN_NOTHING;

    uint32_t at = 0;
    for (int32_t k = 0; k < m->n; ++k) {
        const int32_t count = m->counts[k];
        if (count <= 0)
            continue;
        const tagPOINT start = *static_cast<const tagPOINT*>(arr->ArrayAt(at));
        tagPOINT last = start;
        int32_t kept = 1;
        ++at;
        for (int32_t i = 1; i < count; ++i) {
            const tagPOINT p = *static_cast<const tagPOINT*>(arr->ArrayAt(at));
            if (SamePoint(p, last)) {
                arr->ArrayDelete(1, at);
                continue;
            }
            last = p;
            ++kept;
            ++at;
        }
        if (!SamePoint(last, start)) {
            if (!arr->ArrayInsert(&start, 1, at)) {
                m->counts[k] = kept;   // no memory: the ring stays open
                return IM_RTN_NOTHING;
            }
            ++kept;
            ++at;
        }
        m->counts[k] = kept;
    }
    return IM_RTN_NOTHING;
}
