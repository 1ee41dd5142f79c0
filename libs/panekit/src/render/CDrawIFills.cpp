// Area fills: pattern rectangles, gradients, polygons of several rings by
// scan lines with the even-odd rule (ScanWalker.h, the polygon fill's rule),
// batches of triangles, and the preparation of point rings held in an array.
#include "render/CDrawI.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/CClipRgn.h"

namespace {

constexpr int kPatternRows = 8;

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

// The colour at a whole-number distance. A gradient needing fewer distances
// than it colours pixels works each distance's colour out once.
class RadialRamp {
public:
    RadialRamp(const GradientRamp& ramp, uint32_t d, size_t pixels) : m_ramp(ramp), m_d(d)
    {
        constexpr size_t kMaxTable = 1u << 16;
        if (size_t(d) < std::min(pixels, kMaxTable)) {
            m_table.resize(size_t(d) + 1);
            for (uint32_t k = 0; k <= d; ++k)
                m_table[k] = ramp.At(RadialT(k, d));
        }
    }

    uint32_t At(uint32_t dist) const
    {
        return m_table.empty() ? m_ramp.At(RadialT(dist, m_d)) : m_table[std::min(dist, m_d)];
    }

private:
    const GradientRamp& m_ramp;
    uint32_t m_d;
    std::vector<uint32_t> m_table;
};

// The rounded-down root of square, found from a root near it: the root
// moves by one for each step it is off.
inline int64_t FollowRoot(int64_t root, int64_t square)
{
    while ((root + 1) * (root + 1) <= square)
        ++root;
    while (root * root > square)
        --root;
    return root;
}

// Rows of colours by each pixel's distance from one point, as IntDist
// measures it. Near enough for the squares to stay whole, the root follows
// the square from column to column and from one row's first pixel to the
// next row's (it moves by at most one a step), which gives IntDist's
// rounded-down root exactly; far off, IntDist's own wrap-around arithmetic
// is asked pixel by pixel.
class RadialRows {
public:
    RadialRows(const RadialRamp& ramp, int32_t fx, int32_t fy) : m_ramp(ramp), m_fx(fx), m_fy(fy) {}

    // The colours of n pixels of row y from column x0 on.
    void Row(int32_t x0, int32_t y, uint32_t* out, size_t n)
    {
        constexpr int64_t kNear = 1 << 15;
        const int64_t dy = int64_t(y) - m_fy;
        const int64_t firstDx = int64_t(x0) - m_fx;
        const int64_t lastDx = firstDx + int64_t(n) - 1;
        if (std::max({std::abs(firstDx), std::abs(lastDx), std::abs(dy)}) >= kNear) {
            for (size_t i = 0; i < n; ++i)
                out[i] = m_ramp.At(IntDist(m_fx, m_fy, int32_t(x0 + int64_t(i)), y));
            return;
        }
        int64_t dx = firstDx;
        int64_t square = dx * dx + dy * dy;
        m_rowRoot = m_rowRoot < 0 ? int64_t(IntDist(m_fx, m_fy, x0, y)) : FollowRoot(m_rowRoot, square);
        int64_t root = m_rowRoot;
        for (size_t i = 0;;) {
            out[i] = m_ramp.At(uint32_t(root));
            if (++i == n)
                break;
            square += 2 * dx + 1;
            ++dx;
            root = FollowRoot(root, square);
        }
    }

private:
    const RadialRamp& m_ramp;
    int32_t m_fx;
    int32_t m_fy;
    int64_t m_rowRoot = -1;   // the root at the last near row's first pixel
};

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
    uint32_t* row = RowStart(y);
    for (const StencilRun& run : m_clip->RowRuns(y, x0, x1))
        StoreSpan(row + run.x0, size_t(run.x1 - run.x0) + 1, pixel);
}

// ---------------------------------------------------------------------------
// Pattern and gradient rectangles

void* CDrawI::OnPatternRect(MSGP)
{
    MPARMPTR(const MSGS_DrawPatternRect*, m);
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

void* CDrawI::OnGradient(MSGP)
{
    MPARMPTR(const MSGS_DrawGradient*, m);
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

    if (m->kind == 5) {
        // The distance from the middle row is the same along a row, so each
        // row is one colour and is written as a run.
        for (int32_t y = top; y <= bottom; ++y) {
            colour = ramp.At(RadialT(IntDist(left, cy, left, y), halfHeight));
            WriteRows(y, y, left, right);
        }
        return IM_RTN_NOTHING;
    }

    // Kinds 1 and 6 depend on the column alone; kinds 2 to 4 measure from a
    // corner or the middle, one row at a time.
    const size_t width = size_t(int64_t(right) - left + 1);
    std::vector<uint32_t> rowColours(width);
    const bool columnsOnly = m->kind == 1 || m->kind == 6;
    if (m->kind == 1) {
        const double step = 1.0 / double(int64_t(r.right) - r.left + 1);
        double t = double(int64_t(left) - r.left) * step;
        for (size_t i = 0; i < width; ++i, t += step)
            rowColours[i] = ramp.At(t);
    } else if (m->kind == 6) {
        const RadialRamp radial(ramp, halfWidth, width);
        for (size_t i = 0; i < width; ++i)
            rowColours[i] = radial.At(IntDist(cx, top, int32_t(left + int64_t(i)), top));
    }
    const int32_t fromX = m->kind == 2 ? r.left : m->kind == 3 ? r.right : cx;
    const int32_t fromY = m->kind == 4 ? cy : r.top;
    const size_t rows = size_t(int64_t(bottom) - top + 1);
    const RadialRamp radial(ramp, m->kind == 4 ? halfDiagonal : diagonal, columnsOnly ? 0 : width * rows);
    RadialRows radialRows(radial, fromX, fromY);
    const bool plain = WriterIsPlain();
    for (int32_t y = top; y <= bottom; ++y) {
        if (!columnsOnly)
            radialRows.Row(left, y, rowColours.data(), width);
        if (plain) {
            // Nothing but the image bounds clips and no dots count: a row of
            // stored colours is copied whole, anything else goes pixel by
            // pixel to the plain writer.
            uint32_t* p = RowStart(y) + left;
            const bool stores = m_copyMode || std::all_of(rowColours.begin(), rowColours.end(), [](uint32_t c) {
                                    return (c >> 24) == pixelops::kOpaque;
                                });
            if (stores) {
                Storing(p, width);
                std::memcpy(p, rowColours.data(), width * sizeof(uint32_t));
                continue;
            }
            for (size_t i = 0; i < width; ++i)
                WritePlain(p + i, rowColours[i]);
            continue;
        }
        if (!MoveTo(left, y))
            continue;
        for (size_t i = 0; i < width; ++i, StepRight()) {
            colour = rowColours[i];
            WritePixel();
        }
    }
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Polygons

void* CDrawI::OnFillPolygon(MSGP)
{
    MPARMPTR(const MSGS_DrawPolyline*, m);
    if (m)
        FillRings(m->pts, &m->n, 1);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillPolyPolygon(MSGP)
{
    MPARMPTR(const MSGS_DrawPolyPolygon*, m);
    if (m)
        FillRings(m->pts, m->counts, m->n);
    return IM_RTN_NOTHING;
}

// Fills the rings with the even-odd rule through the scan-line walker.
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
    const ScanWindow window{0, 0, width - 1, lastRow};
    const auto span = [&](int32_t y, int32_t x0, int32_t x1) {
        if (boxOnly) {
            const int32_t from = std::max(x0, box.left);
            const int32_t to = std::min(x1, box.right);
            if (y >= box.top && y <= box.bottom && from <= to)
                StoreSpan(RowStart(y) + from, size_t(to - from) + 1, pixel);
        } else if (direct) {
            StoreClippedSpan(y, x0, x1, pixel);
        } else {
            WriteRows(y, y, x0, x1);
        }
    };
    // A stored pixel may be stored twice, so stored rows may come as bits,
    // overlapping spans as one; the writer blends once per span.
    const auto row = [&](int32_t y, const uint64_t* bits, int32_t from, int32_t count) {
        ScanWalker::BitRuns(bits, count, [&](int32_t a, int32_t b) { span(y, from + a, from + b); });
    };
    if (direct && m_scan.WalkBits<PolygonFillRule>(pts, counts, rings, window, row))
        return;
    m_scan.Walk<PolygonFillRule>(pts, counts, rings, window, span);
}

// ---------------------------------------------------------------------------
// Triangles

void* CDrawI::OnFillTriangles(MSGP)
{
    MPARMPTR(const MSGS_DrawFillTriangles*, m);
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
void* CDrawI::OnArrayPolylines(MSGP)
{
    MPARMPTR(const MSGS_DrawArrayPolylines*, m);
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
