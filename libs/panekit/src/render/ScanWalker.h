#pragma once
// One scan-line walker for the renderer's even-odd fills. The polygon fill
// (CDrawIFills.cpp) and the clip's polygon stencils (CStencil.cpp) walk the
// same edges the same way: an edge table of the rings' non-horizontal edges,
// ordered by first row; an active list ordered by crossing; edges that start
// on a row merged in; crossings paired into spans. They differ in two rules,
// which a policy names, and in what a span does, which a callback gives.
//
// Shared by both rules: a ring's edges join consecutive points (a closed
// ring repeats its first point last). An edge counts from its start row up
// to the row before its end, and on its end row too when the next
// non-horizontal edge of the ring turns back vertically: a vertex the
// outline passes through is crossed once, a local top or bottom twice. The
// crossing on row y is x0 + trunc((y - y0) * dx / dy); pairs of crossings
// bound spans, both columns included.
//
// The rules:
// - PolygonFillRule, the polygon fill: a ring with one non-horizontal edge
//   fills nothing, and an odd last crossing pairs with the window's right
//   edge. That pairing makes crossings right of the window harmless to drop,
//   so edges wholly right of it are left out of the table.
// - StencilRule, stencils: a ring's lone non-horizontal edge crosses every
//   row but its end row, and an odd last crossing is dropped; no edge may be
//   left out for lying right of the window, since that would change the
//   pairing.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

#include "basekit/core/IntMath.h"
#include "basekit/geometry/GeomTypes.h"

struct PolygonFillRule {
    static constexpr bool kLoneEdgeCrosses = false;
    static constexpr bool kOddPairsWithRight = true;
};

struct StencilRule {
    static constexpr bool kLoneEdgeCrosses = true;
    static constexpr bool kOddPairsWithRight = false;
};

// The rows and columns a walk covers, both ends included; not empty.
struct ScanWindow {
    int32_t left, top, right, bottom;
};

class ScanWalker {
public:
    // Walks rings of points (counts[k] points in ring k, each count >= 0)
    // and calls span(y, x0, x1) for every span inside the window, top to
    // bottom and left to right on a row.
    template <class Rule, class Count, class Span>
    void Walk(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window, Span&& span);

    // Walks the rings by the same rule as Walk but hands over each row's
    // pixels as bits instead of spans: row(y, bits, from, count) gets bit j
    // of bits[j / 64] set where column from + j lies in a span, count
    // columns in all; rows above and below every edge may be skipped. Spans
    // that overlap or touch come out as one stretch, so it serves callers
    // for whom a pixel set twice is a pixel set once. Answers false, having
    // called nothing, where Walk is to be used instead: for a stencil with a
    // ring left open (such a ring can leave a row an odd crossing, and only
    // a sorted row says which one to drop), and where rows have fewer than
    // crossingsPerWord crossings per word of a row of bits on average, too
    // few for whole rows of bits to pay (0: rows of bits whatever the
    // crossings).
    //
    // The crossings of a row need no order: a column lies in a span exactly
    // when an odd number of crossings lie left of it or a crossing lies on
    // it (the first case is between the two crossings of a pair, the second
    // on one of them). So every edge, walked down its own rows, flips its
    // crossing's bit in a row of flips and sets it in a row of crossings,
    // and a running exclusive-or along the row counts the flips to the left.
    // A closed ring crosses every row an even number of times, and under the
    // fill's rule an odd last crossing pairs with the window's right edge,
    // which is what the count says anyway.
    template <class Rule, class Count, class Row>
    bool WalkBits(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window, Row&& row,
                  size_t crossingsPerWord = kBitRowCrossingsPerWord);

    // A row of bits costs about as much as two crossings per word of it
    // walked in order (measured on stars of 4 to 10,000 points).
    static constexpr size_t kBitRowCrossingsPerWord = 2;

    // Calls run(a, b) for every stretch of set bits a..b (both included)
    // among bits 0 .. count - 1, left to right.
    template <class Run>
    static void BitRuns(const uint64_t* bits, int32_t count, Run&& run);

private:
    // An edge on its way down the rows. Its crossing is carried from row to
    // row in exact integer steps as a floor quotient and a remainder over
    // den = |dy|; the quotient's sign is the same on every row, so
    // truncation is one fixed correction.
    struct ScanEdge {
        int32_t last;            // the last row on which the edge counts
        int32_t x;               // the crossing on the current row from the window's left, held in -1 .. width
        uint32_t rem;            // 0 .. den - 1
        uint32_t den, stepRem;
        uint32_t negative;       // 1 when the crossing moves left of x0
        int32_t follow;          // the edge that takes over on the row after last, or -1
        int64_t pos, stepQuot;   // x0 plus the floor quotient, and its step per row
    };
    struct TableEdge {
        int32_t first;           // the first row on which the edge counts
        int32_t x0, y0;          // the start point
        uint32_t chained;        // 1 when an edge before it hands over to it
        ScanEdge run;
    };

    template <class Rule, class Count>
    void CollectEdges(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window);
    void ChainEdges(int32_t upper, int32_t lower);

    // Orders a list of edges by crossing. From one row to the next the order
    // changes little, so an insertion sort does it in about one pass; where
    // edges cross in great numbers it gives way to a full sort.
    static void SortByCrossing(ScanEdge* e, size_t n)
    {
        size_t budget = 4 * n + 64;
        for (size_t i = 1; i < n; ++i) {
            if (e[i - 1].x <= e[i].x)
                continue;
            const ScanEdge moved = e[i];
            size_t j = i;
            for (; j > 0 && e[j - 1].x > moved.x; --j) {
                e[j] = e[j - 1];
                if (--budget == 0) {
                    e[j - 1] = moved;
                    std::sort(e, e + n, [](const ScanEdge& l, const ScanEdge& r) { return l.x < r.x; });
                    return;
                }
            }
            e[j] = moved;
        }
    }

    // An edge of the bit walk: its crossing carried down its rows as in
    // ScanEdge, and the row it has reached.
    struct BitEdge {
        int64_t pos, stepQuot;
        uint32_t rem, den, stepRem, negative;
        int32_t row, last;
    };
    // The edge table's entries in order of first row (rows above the window
    // count as its top) into m_order, first row high and index low.
    void OrderByFirstRow(const ScanWindow& window);
    // The edge's column on a row, x0 + floor((row - y0) * inc / den)
    // exactly, and the remainder of that division.
    static int64_t ColumnOnRow(const TableEdge& te, int32_t row, uint32_t& rem);
    // The edge as it stands on the given row, which is not above its first.
    static BitEdge StartBitEdge(const TableEdge& te, int32_t row, int32_t last);
    // The bits of one row: flips and crossings in, pixels out (shifted by
    // one, as the work rows keep a column left of the first one), the work
    // words cleared for the next band.
    static void RowPixels(uint64_t* flips, uint64_t* crossings, size_t words, uint64_t* out, int32_t count);

    // The working areas, reused from one walk to the next.
    std::vector<TableEdge> m_edges;
    std::vector<uint64_t> m_order;      // edge table order: first row, then index
    std::vector<uint32_t> m_rowStart;   // counts of first rows while ordering
    std::vector<ScanEdge> m_active;     // ordered by crossing
    std::vector<ScanEdge> m_incoming;   // edges that start on the current row
    std::vector<BitEdge> m_bitEdges;    // the bit walk's edges in the current band
    std::vector<uint64_t> m_flips;      // the bit walk's rows of a band
    std::vector<uint64_t> m_crossings;
    std::vector<uint64_t> m_rowBits;    // one row's pixels
};

// Builds the edge table: for every edge that can cross a row of the window,
// the rows on which it counts.
template <class Rule, class Count>
void ScanWalker::CollectEdges(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window)
{
    m_edges.clear();
    // Room for every edge at once, up to a bound: the table must not grow
    // by copying itself while it fills.
    constexpr int64_t kReserveBound = int64_t(1) << 20;
    int64_t points = 0;
    for (int32_t k = 0; k < rings && points < kReserveBound; ++k)
        points += int64_t(counts[k]);
    m_edges.reserve(size_t(std::min(points, kReserveBound)));
    for (int32_t k = 0; k < rings; pts += counts[k], ++k) {
        const int32_t nEdges = int32_t(counts[k]) - 1;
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
            const bool lone = after == i;   // every other edge of the ring is horizontal
            const bool wraps = after < i;
            next = i;
            afterEntry = -1;
            if (lone && !Rule::kLoneEdgeCrosses)
                continue;
            if ((p.y < window.top && q.y < window.top) || (p.y > window.bottom && q.y > window.bottom))
                continue;
            if (Rule::kOddPairsWithRight && p.x > window.right && q.x > window.right)
                continue;
            const bool up = q.y < p.y;
            const bool turns = !lone && up != (pts[after + 1].y < pts[after].y);
            TableEdge e{};
            if (up) {
                e.first = turns ? q.y : q.y + 1;
                e.run.last = p.y;
            } else {
                e.first = p.y;
                e.run.last = turns ? q.y : q.y - 1;
            }
            if (e.first > e.run.last || e.run.last < window.top || e.first > window.bottom)
                continue;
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
            const int32_t entry = int32_t(m_edges.size());
            m_edges.push_back(e);
            afterEntry = entry;
            // Where the outline passes through a vertex, the edge above it
            // hands over to the edge below on the next row.
            if (!turns && !lone) {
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
inline void ScanWalker::ChainEdges(int32_t upper, int32_t lower)
{
    TableEdge& a = m_edges[size_t(upper)];
    TableEdge& b = m_edges[size_t(lower)];
    if (int64_t(b.first) != int64_t(a.run.last) + 1)
        return;
    a.run.follow = lower;
    b.chained = 1;
}

template <class Rule, class Count, class Span>
void ScanWalker::Walk(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window, Span&& span)
{
    CollectEdges<Rule>(pts, counts, rings, window);
    if (m_edges.empty())
        return;
    OrderByFirstRow(window);

    const int64_t left = window.left;
    const int32_t width = int32_t(int64_t(window.right) - left + 1);
    // The crossing in columns -1 .. width from the window's left: every
    // crossing beyond either side bounds the same pixels as one just
    // beyond it, and the order stays.
    const auto columnOf = [left, width](int64_t pos, uint32_t rem, uint32_t negative) {
        const int64_t x = pos + (negative & (rem != 0 ? 1 : 0)) - left;
        return int32_t(std::clamp<int64_t>(x, -1, width));
    };
    const auto place = [columnOf](ScanEdge& e) { e.x = columnOf(e.pos, e.rem, e.negative); };

    const TableEdge* edges = m_edges.data();
    // An edge from the table as it stands on the given row.
    const auto startAt = [&place](const TableEdge& te, int32_t row) {
        ScanEdge e = te.run;
        e.pos = ColumnOnRow(te, row, e.rem);
        place(e);
        return e;
    };

    const uint64_t* order = m_order.data();
    const size_t nEdges = m_order.size();
    const auto firstRow = [order](size_t k) { return int32_t(uint32_t(order[k] >> 32)); };
    m_active.clear();
    size_t next = 0;
    int32_t y = firstRow(0);
    while (y <= window.bottom) {
        // Edges active on the row before move on one row; ended ones drop
        // or hand over to the edge that continues the outline.
        ScanEdge* act = m_active.data();
        size_t n = 0;
        bool ordered = true;
        int32_t before = INT32_MIN;
        for (size_t i = 0, count = m_active.size(); i < count; ++i) {
            const ScanEdge& e = act[i];
            ScanEdge& to = act[n];
            int32_t x;
            if (e.last >= y) {
                // The step is worked out in registers and stored once; an
                // edge that moves down the list is copied before the step
                // is stored, so that no whole edge is read back right after
                // a field of it was written.
                const uint64_t sum = uint64_t(e.rem) + e.stepRem;
                const bool carry = sum >= e.den;
                const uint32_t rem = uint32_t(carry ? sum - e.den : sum);
                const int64_t pos = e.pos + e.stepQuot + (carry ? 1 : 0);
                x = columnOf(pos, rem, e.negative);
                if (n != i)
                    to = e;
                to.rem = rem;
                to.pos = pos;
                to.x = x;
            } else if (e.follow >= 0) {
                to = startAt(edges[e.follow], y);
                x = to.x;
            } else {
                continue;
            }
            ordered &= before <= x;
            before = x;
            ++n;
        }
        m_active.resize(n);
        // The list stays ordered from the row before but for edges that
        // crossed, so an insertion sort is close to one pass.
        if (!ordered)
            SortByCrossing(act, n);
        // Edges that start here (at tops of the outline) are ordered among
        // themselves and merged in from the back, rather than each pushed
        // through the whole list.
        m_incoming.clear();
        for (; next < nEdges && firstRow(next) <= y; ++next) {
            const TableEdge& te = edges[uint32_t(order[next])];
            if (te.run.last >= y && !te.chained)
                m_incoming.push_back(startAt(te, y));
        }
        if (!m_incoming.empty()) {
            SortByCrossing(m_incoming.data(), m_incoming.size());
            m_active.resize(n + m_incoming.size());
            act = m_active.data();
            const ScanEdge* in = m_incoming.data();
            size_t i = n;
            size_t j = m_incoming.size();
            size_t k = m_active.size();
            while (j > 0) {
                if (i > 0 && act[i - 1].x > in[j - 1].x)
                    act[--k] = act[--i];
                else
                    act[--k] = in[--j];
            }
        }
        if (m_active.empty()) {
            if (next >= nEdges)
                break;
            y = firstRow(next);
            continue;
        }
        act = m_active.data();
        n = m_active.size();
        for (size_t i = 0; i < n; i += 2) {
            if (i + 1 == n && !Rule::kOddPairsWithRight)
                break;
            const int32_t from = std::max(act[i].x, 0);
            const int32_t to = std::min(i + 1 < n ? act[i + 1].x : width, width - 1);
            if (from <= to)
                span(y, int32_t(left + from), int32_t(left + to));
        }
        if (y == window.bottom)
            break;
        ++y;
    }
}

inline void ScanWalker::OrderByFirstRow(const ScanWindow& window)
{
    // First rows lie inside the window but for those above it, so a count
    // per row sorts them.
    int32_t low = INT32_MAX;
    int32_t high = window.top;
    for (const TableEdge& e : m_edges) {
        low = std::min(low, std::max(e.first, window.top));
        high = std::max(high, e.first);
    }
    m_rowStart.assign(size_t(int64_t(high) - low) + 2, 0);
    for (const TableEdge& e : m_edges)
        ++m_rowStart[size_t(int64_t(std::max(e.first, window.top)) - low) + 1];
    for (size_t r = 1; r < m_rowStart.size(); ++r)
        m_rowStart[r] += m_rowStart[r - 1];
    m_order.resize(m_edges.size());
    for (size_t i = 0; i < m_edges.size(); ++i) {
        const int32_t row = std::max(m_edges[i].first, window.top);
        m_order[m_rowStart[size_t(int64_t(row) - low)]++] = uint64_t(uint32_t(row)) << 32 | i;
    }
}

inline int64_t ScanWalker::ColumnOnRow(const TableEdge& te, int32_t row, uint32_t& rem)
{
    const ScanEdge& r = te.run;
    const int64_t rows = int64_t(row) - te.y0;
    const int64_t inc = r.stepQuot * r.den + r.stepRem;
    // Rows and step are small but for huge coordinates.
    int64_t quot;
    if (rows > INT32_MIN && rows < INT32_MAX && inc > INT32_MIN && inc < INT32_MAX) {
        const int64_t num = rows * inc;
        quot = num / int64_t(r.den);
        if (num % int64_t(r.den) != 0 && num < 0)
            --quot;
        rem = uint32_t(num - quot * int64_t(r.den));
    } else {
        const __int128 num = __int128(rows) * inc;
        quot = int64_t(FloorDiv(num, r.den));
        rem = uint32_t(num - __int128(quot) * r.den);
    }
    return te.x0 + quot;
}

inline ScanWalker::BitEdge ScanWalker::StartBitEdge(const TableEdge& te, int32_t row, int32_t last)
{
    BitEdge e{};
    e.den = te.run.den;
    e.stepQuot = te.run.stepQuot;
    e.stepRem = te.run.stepRem;
    e.negative = te.run.negative;
    e.row = row;
    e.last = last;
    e.pos = ColumnOnRow(te, row, e.rem);
    return e;
}

inline void ScanWalker::RowPixels(uint64_t* flips, uint64_t* crossings, size_t words, uint64_t* out, int32_t count)
{
    uint64_t odd = 0;    // all ones while the flips so far are odd in number
    uint64_t before = 0;
    for (size_t k = 0; k < words; ++k) {
        const uint64_t t = flips[k];
        uint64_t p = t ^ (t << 1);   // p: the flips up to each bit, inclusive
        p ^= p << 2;
        p ^= p << 4;
        p ^= p << 8;
        p ^= p << 16;
        p ^= p << 32;
        const uint64_t in = (p ^ t ^ odd) | crossings[k];
        odd ^= uint64_t(0) - (p >> 63);
        flips[k] = 0;
        crossings[k] = 0;
        if (k > 0)
            out[k - 1] = before >> 1 | in << 63;
        before = in;
    }
    out[words - 1] = before >> 1;
    // Bits past the last column carry only the running count.
    const size_t full = size_t(count) / 64;
    if (full < words) {
        out[full] &= (uint64_t(1) << (count % 64)) - 1;
        for (size_t k = full + 1; k < words; ++k)
            out[k] = 0;
    }
}

template <class Run>
void ScanWalker::BitRuns(const uint64_t* bits, int32_t count, Run&& run)
{
    const size_t words = (size_t(count) + 63) / 64;
    int32_t open = -1;   // the first column of the stretch being read, or -1
    for (size_t k = 0; k < words; ++k) {
        const uint64_t w = bits[k];
        const int32_t base = int32_t(k * 64);
        int at = 0;   // the bits below it are read
        for (;;) {
            if (open < 0) {
                const uint64_t set = w & (~uint64_t(0) << at);
                if (set == 0)
                    break;
                at = std::countr_zero(set);
                open = base + at;
            }
            const uint64_t clear = ~w & (~uint64_t(0) << at);
            if (clear == 0)
                break;   // the stretch goes on into the next word
            at = std::countr_zero(clear);
            run(open, base + at - 1);
            open = -1;
        }
    }
    if (open >= 0)
        run(open, count - 1);
}

template <class Rule, class Count, class Row>
bool ScanWalker::WalkBits(const tagPOINT* pts, const Count* counts, int32_t rings, const ScanWindow& window, Row&& row,
                          size_t crossingsPerWord)
{
    // The columns the points reach, and whether every ring ends where it
    // starts.
    int64_t minX = INT64_MAX;
    int64_t maxX = INT64_MIN;
    bool closed = true;
    const tagPOINT* ring = pts;
    for (int32_t k = 0; k < rings; ring += counts[k], ++k) {
        const int64_t n = int64_t(counts[k]);
        if (n < 2)
            continue;
        closed = closed && ring[0].x == ring[n - 1].x && ring[0].y == ring[n - 1].y;
        for (int64_t i = 0; i < n; ++i) {
            minX = std::min<int64_t>(minX, ring[i].x);
            maxX = std::max<int64_t>(maxX, ring[i].x);
        }
    }
    if (!closed && !Rule::kOddPairsWithRight)
        return false;
    CollectEdges<Rule>(pts, counts, rings, window);
    if (m_edges.empty())
        return true;
    OrderByFirstRow(window);

    // Pixels lie between the points' columns, except that an odd crossing
    // of the fill pairs with the window's right edge: rows can be odd where
    // a ring is open or edges right of the window were left out.
    const int64_t left = window.left;
    const int32_t width = int32_t(int64_t(window.right) - left + 1);
    const int32_t fromCol = int32_t(std::clamp<int64_t>(minX - left, 0, width - 1));
    int32_t toCol = int32_t(std::clamp<int64_t>(maxX - left, 0, width - 1));
    if (Rule::kOddPairsWithRight && (!closed || maxX > window.right))
        toCol = width - 1;
    const int32_t count = toCol - fromCol + 1;
    // The work rows hold one column more on each side: every crossing left
    // of the pixels counts as one just left of them, every crossing right of
    // them as one just right.
    const int64_t origin = left + fromCol - 1;
    const int64_t lastBit = int64_t(count) + 1;
    const size_t words = size_t(lastBit) / 64 + 1;
    // Rows with few crossings are left to Walk.
    int64_t crossed = 0;
    int32_t firstUsed = INT32_MAX;
    int32_t lastUsed = INT32_MIN;
    for (const TableEdge& e : m_edges) {
        const int32_t from = std::max(e.first, window.top);
        const int32_t to = std::min(e.run.last, window.bottom);
        crossed += int64_t(to) - from + 1;
        firstUsed = std::min(firstUsed, from);
        lastUsed = std::max(lastUsed, to);
    }
    if (crossed < int64_t(crossingsPerWord * words) * (int64_t(lastUsed) - firstUsed + 1))
        return false;
    constexpr size_t kBandWords = 4096;
    constexpr size_t kMaxBandRows = 64;
    const size_t bandRows = std::clamp<size_t>(kBandWords / words, 1, kMaxBandRows);
    m_flips.assign(bandRows * words, 0);
    m_crossings.assign(bandRows * words, 0);
    m_rowBits.assign(words, 0);
    uint64_t* flips = m_flips.data();
    uint64_t* crossings = m_crossings.data();
    uint64_t* out = m_rowBits.data();

    const TableEdge* edges = m_edges.data();
    const uint64_t* order = m_order.data();
    const size_t nEdges = m_order.size();
    const auto firstRow = [order](size_t k) { return int32_t(uint32_t(order[k] >> 32)); };
    m_bitEdges.clear();
    size_t next = 0;
    int32_t top = firstRow(0);
    while (top <= window.bottom) {
        const int32_t bottom = int32_t(std::min<int64_t>(int64_t(top) + int64_t(bandRows) - 1, window.bottom));
        for (; next < nEdges && firstRow(next) <= bottom; ++next) {
            const TableEdge& te = edges[uint32_t(order[next])];
            const int32_t first = firstRow(next);
            if (te.run.last >= first)
                m_bitEdges.push_back(StartBitEdge(te, first, std::min(te.run.last, window.bottom)));
        }
        // Every edge down its rows of the band; those that end drop out.
        size_t kept = 0;
        for (size_t i = 0, n = m_bitEdges.size(); i < n; ++i) {
            BitEdge e = m_bitEdges[i];
            const int32_t stop = std::min(e.last, bottom);
            size_t at = size_t(e.row - top) * words;
            for (; e.row <= stop; ++e.row, at += words) {
                const int64_t x = e.pos + (e.negative & (e.rem != 0 ? 1 : 0));
                const uint64_t bit = uint64_t(std::clamp<int64_t>(x - origin, 0, lastBit));
                const uint64_t mask = uint64_t(1) << (bit & 63);
                flips[at + (bit >> 6)] ^= mask;
                crossings[at + (bit >> 6)] |= mask;
                const uint64_t rem = uint64_t(e.rem) + e.stepRem;
                const bool carry = rem >= e.den;
                e.rem = uint32_t(carry ? rem - e.den : rem);
                e.pos += e.stepQuot + (carry ? 1 : 0);
            }
            if (e.row <= e.last)
                m_bitEdges[kept++] = e;
        }
        m_bitEdges.resize(kept);
        for (int32_t y = top; y <= bottom; ++y) {
            const size_t at = size_t(y - top) * words;
            RowPixels(flips + at, crossings + at, words, out, count);
            row(y, static_cast<const uint64_t*>(out), int32_t(left + fromCol), count);
        }
        if (bottom == window.bottom)
            break;
        if (m_bitEdges.empty()) {
            if (next >= nEdges)
                break;
            top = firstRow(next);
        } else {
            top = bottom + 1;
        }
    }
    return true;
}
