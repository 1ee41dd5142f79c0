#include "geoproc/FreeEndGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#include "basekit/geometry/GeomBasic.h"

namespace {

// Ends per occupied cell the sizing aims at; a first, even grid that holds
// more per cell than kCrowded is cut finer once.
constexpr double kAimPerCell = 1.5;
constexpr double kCrowded = 3.0;
// Cell indexes stay well inside 32 bits.
constexpr double kMaxCellsPerAxis = double(1 << 30);
// Computed distances and cell indexes carry rounding; a ring is trusted to
// hold everything nearer than its edge less this share of the coordinates'
// magnitude.
constexpr double kBoundSlack = 1e-12;
// A search that has looked at this many cells per end (an end far from all
// others across empty cells) finishes by scanning every end instead.
constexpr uint32_t kCellBudgetPerEnd = 2;
constexpr uint32_t kCellBudgetMin = 64;
// The sort by cell takes at most this many bits of the cell's number per
// pass (its table of counts stays small beside the ends), in as few passes
// as the number needs.
constexpr uint32_t kRadixMaxBits = 13;

// How far above the searching end, in vertex order, the prefetch asks for
// an end's record and, one stage later, for its cell's record (named by the
// end's record asked for before).
constexpr uint32_t kPrefetchEnd = 16;
constexpr uint32_t kPrefetchCell = 8;

// The point kept for an end whose coordinates are not all finite.
constexpr double kNotGridded = std::numeric_limits<double>::quiet_NaN();

bool Finite(const GFCLIPVERTEX& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

uint64_t CellHash(int32_t x, int32_t y)
{
    uint64_t h = uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15u ^ uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Fu;
    return h ^ (h >> 29);
}

} // namespace

void FreeEndGrid::Build(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask)
{
    m_freeMask = freeMask;
    // One pass over the records finds the ends and keeps their points in the
    // plane for the passes of the sizing and the sort, and their links for
    // the chains' set-up: the records are large, and many of them no longer
    // fit in the core's cache.
    m_vertexAt.clear();
    m_xy.clear();
    m_linksAt.clear();
    uint32_t n = 0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (uint32_t k = 0; k < count; ++k) {
        const GFCLIPVERTEX& p = v[k];
        if (!(p.flags & freeMask))
            continue;
        m_vertexAt.push_back(k);
        m_linksAt.push_back(Links{p.next, p.prev, p.flags});
        if (!Finite(p)) {
            m_xy.push_back(GPOINT2D{kNotGridded, kNotGridded});
            continue;
        }
        m_xy.push_back(GPOINT2D{p.x, p.y});
        if (n == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        ++n;
    }
    m_endOf.assign(count, kNone);
    const double spanX = maxX - minX, spanY = maxY - minY;
    m_gridded = std::isfinite(spanX) && std::isfinite(spanY);
    m_table.clear();
    m_cells.clear();
    if (!m_gridded) {
        // Kept in vertex order, every search a scan.
        m_keyed.clear();
        for (uint32_t k = 0; k < uint32_t(m_vertexAt.size()); ++k)
            m_keyed.push_back(Keyed{0, k, 0});
        CopyEnds(v);
        return;
    }
    m_minX = minX;
    m_minY = minY;
    m_maxX = maxX;
    m_maxY = maxY;
    m_gridCount = n;
    // First an even grid of about one end per cell over the ends' box (a flat
    // box is cut along its long side); ends crowded along curves are then cut
    // finer by how crowded they were.
    double cell = 0.0;
    if (spanX > 0.0 && spanY > 0.0)
        cell = std::sqrt(spanX) * std::sqrt(spanY) / std::sqrt(double(n));
    else
        cell = std::max(spanX, spanY) / (double(n) + 1.0);
    const double perCell = Crowding(cell);
    if (perCell > kCrowded)
        cell *= kAimPerCell / perCell;
    Fill(v, cell);
}

// Ends per occupied cell of an even grid of the given side (about as many
// cells as ends), counted in a plain array of marks.
double FreeEndGrid::Crowding(double cell)
{
    if (!(cell > 0.0) || !std::isfinite(cell) || m_gridCount == 0)
        return 0.0;
    const double nx = std::floor((m_maxX - m_minX) / cell) + 1.0, ny = std::floor((m_maxY - m_minY) / cell) + 1.0;
    if (nx * ny > 4.0 * double(m_gridCount) + 16.0)
        return 0.0;
    const size_t cols = size_t(nx);
    std::vector<uint8_t>& marks = m_marks;
    marks.assign(cols * size_t(ny), 0);
    uint32_t occupied = 0;
    for (const GPOINT2D& p : m_xy) {
        if (std::isnan(p.x))
            continue;
        const size_t cx = size_t(std::clamp(std::floor((p.x - m_minX) / cell), 0.0, nx - 1.0));
        const size_t cy = size_t(std::clamp(std::floor((p.y - m_minY) / cell), 0.0, ny - 1.0));
        uint8_t& m = marks[cy * cols + cx];
        occupied += m ? 0 : 1;
        m = 1;
    }
    return occupied ? double(m_gridCount) / occupied : 0.0;
}

// Cells of the given side (made larger where the indexes would not fit).
// The ends are sorted by cell (a radix sort on the cell's number, in passes
// over contiguous memory), so each occupied cell enters the table once and
// its ends lie side by side; the ends not gridded follow them.
void FreeEndGrid::Fill(const GFCLIPVERTEX* v, double cell)
{
    const double span = std::max(m_maxX - m_minX, m_maxY - m_minY);
    cell = std::max(cell, span / kMaxCellsPerAxis);
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = span > 0.0 ? span : 1.0;
    m_cell = cell;
    m_nx = int32_t(std::clamp(std::floor((m_maxX - m_minX) / cell), 0.0, kMaxCellsPerAxis)) + 1;
    m_ny = int32_t(std::clamp(std::floor((m_maxY - m_minY) / cell), 0.0, kMaxCellsPerAxis)) + 1;
    std::vector<Keyed>& keyed = m_keyed;
    std::vector<Keyed>& spare = m_spare;
    keyed.clear();
    for (uint32_t k = 0; k < uint32_t(m_xy.size()); ++k) {
        const GPOINT2D& p = m_xy[k];
        if (!std::isnan(p.x)) {
            const int32_t y = CellY(p.y);
            keyed.push_back(Keyed{uint64_t(y) * uint64_t(m_nx) + uint64_t(CellX(p.x)), k, y});
        }
    }
    spare.resize(keyed.size());
    const uint64_t lastKey = uint64_t(m_nx) * uint64_t(m_ny) - 1;
    const uint32_t keyBits = uint32_t(std::bit_width(lastKey));
    const uint32_t passes = (keyBits + kRadixMaxBits - 1) / kRadixMaxBits;
    const uint32_t digitBits = passes ? (keyBits + passes - 1) / passes : 1;
    const uint64_t digitMask = (uint64_t(1) << digitBits) - 1;
    std::vector<uint32_t>& counts = m_counts;
    counts.resize(size_t(1) << digitBits);
    for (uint32_t shift = 0; shift < keyBits; shift += digitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const Keyed& e : keyed)
            ++counts[(e.key >> shift) & digitMask];
        uint32_t at = 0;
        for (uint32_t& c : counts) {
            const uint32_t n = c;
            c = at;
            at += n;
        }
        for (const Keyed& e : keyed)
            spare[counts[(e.key >> shift) & digitMask]++] = e;
        keyed.swap(spare);
    }
    size_t runs = 0;
    for (size_t k = 0; k < keyed.size(); ++k)
        runs += (k == 0 || keyed[k].key != keyed[k - 1].key) ? 1 : 0;
    for (uint32_t k = 0; k < uint32_t(m_xy.size()); ++k) {
        if (std::isnan(m_xy[k].x))
            keyed.push_back(Keyed{0, k, 0});
    }
    CopyEnds(v);
    m_cells.reserve(runs);
    m_table.assign(std::bit_ceil(runs + runs / 2 + 2), kNone);
    const size_t mask = m_table.size() - 1;
    for (uint32_t k = 0; k < m_gridCount; ++k) {
        if (k == 0 || keyed[k].key != keyed[k - 1].key) {
            // Each cell comes once, so its slot is the first free one.
            const int32_t x = int32_t(keyed[k].key - uint64_t(keyed[k].y) * uint64_t(m_nx));
            size_t s = CellHash(x, keyed[k].y) & mask;
            while (m_table[s] != kNone)
                s = (s + 1) & mask;
            m_table[s] = uint32_t(m_cells.size());
            m_cells.push_back(Cell{x, keyed[k].y, k, 0});
        }
        ++m_cells.back().size;
        m_cellOf[k] = uint32_t(m_cells.size() - 1);
    }
}

// The ends' records in the order of m_keyed, with the maps between that
// order, vertex order and the vertexes.
void FreeEndGrid::CopyEnds(const GFCLIPVERTEX* v)
{
    const uint32_t n = uint32_t(m_keyed.size());
    m_pts.resize(n);
    m_flags.resize(n);
    m_cellOf.assign(n, kNone);
    m_vertexOf.resize(n);
    m_byVertex.resize(n);
    for (uint32_t e = 0; e < n; ++e) {
        const uint32_t rank = m_keyed[e].rank;
        m_vertexOf[e] = m_vertexAt[rank];
        m_byVertex[rank] = e;
    }
    // The records are read in their own order, each copy written where its
    // cell puts it.
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t e = m_byVertex[k], vertex = m_vertexAt[k];
        const GFCLIPVERTEX& p = v[vertex];
        m_pts[e] = GPOINT3D{p.x, p.y, p.z};
        m_flags[e] = p.flags;
        m_endOf[vertex] = e;
    }
}

int32_t FreeEndGrid::CellX(double x) const
{
    return int32_t(std::clamp(std::floor((x - m_minX) / m_cell), 0.0, double(m_nx - 1)));
}

int32_t FreeEndGrid::CellY(double y) const
{
    return int32_t(std::clamp(std::floor((y - m_minY) / m_cell), 0.0, double(m_ny - 1)));
}

FreeEndGrid::Cell* FreeEndGrid::Find(int32_t x, int32_t y)
{
    const size_t mask = m_table.size() - 1;
    for (size_t s = CellHash(x, y) & mask;; s = (s + 1) & mask) {
        const uint32_t at = m_table[s];
        if (at == kNone)
            return nullptr;
        Cell& c = m_cells[at];
        if (c.x == x && c.y == y)
            return &c;
    }
}

// Ends that are no longer free are trimmed from the two ends of the cell's
// run as they are met (records never move: other tables name them by their
// place); ties go by vertex index.
void FreeEndGrid::ScanCell(uint32_t e, Cell* c, double* best, uint32_t* bestE)
{
    const GPOINT3D* pts = m_pts.data();
    const uint32_t* flags = m_flags.data();
    uint32_t first = c->first, last = c->first + c->size;
    while (first < last && !(flags[first] & m_freeMask))
        ++first;
    while (last > first && !(flags[last - 1] & m_freeMask))
        --last;
    c->first = first;
    c->size = last - first;
    const GPOINT3D q = pts[e];
    for (uint32_t k = first; k < last; ++k) {
        if (k == e || !(flags[k] & m_freeMask))
            continue;
        const double d = Dist2Pts3(&q, &pts[k]);
        if (d < *best || (d == *best && *bestE != kNone && Before(k, *bestE))) {
            *best = d;
            *bestE = k;
        }
    }
}

// The scan the grid stands in for, over every free end.
uint32_t FreeEndGrid::ScanAll(uint32_t e, double limit) const
{
    const GPOINT3D q = m_pts[e];
    double best = limit;
    uint32_t found = kNone;
    for (uint32_t k = 0; k < Size(); ++k) {
        if (k == e || !(m_flags[k] & m_freeMask))
            continue;
        const double d = Dist2Pts3(&q, &m_pts[k]);
        if (d < best || (d == best && found != kNone && Before(k, found))) {
            best = d;
            found = k;
        }
    }
    return found == kNone ? Size() : found;
}

// Rings of cells around the query's own, outwards: once the best distance
// found is below the distance from the query to the outside of the rings
// searched, nothing further out can be nearer.
uint32_t FreeEndGrid::Nearest(uint32_t e, double limit)
{
    if (!m_gridded)
        return ScanAll(e, limit);
    const uint32_t home = m_cellOf[e];
    if (home == kNone)
        return Size();
    const double qx = m_pts[e].x, qy = m_pts[e].y;
    const int32_t cx = m_cells[home].x, cy = m_cells[home].y;
    const int32_t maxRing = std::max(std::max(cx, m_nx - 1 - cx), std::max(cy, m_ny - 1 - cy));
    const double slack = kBoundSlack * (std::fabs(qx) + std::fabs(qy) + std::fabs(m_minX) + std::fabs(m_minY) +
                                        (m_maxX - m_minX) + (m_maxY - m_minY) + m_cell);
    const uint32_t budget = std::max(m_gridCount * kCellBudgetPerEnd, kCellBudgetMin);
    uint32_t visited = 0;
    double best = limit;
    uint32_t bestE = kNone;
    auto visit = [&](int32_t x, int32_t y) {
        ++visited;
        if (Cell* c = Find(x, y))
            ScanCell(e, c, &best, &bestE);
    };
    for (int32_t r = 0; r <= maxRing; ++r) {
        const int32_t x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
        if (r == 0) {
            ++visited;
            ScanCell(e, &m_cells[home], &best, &bestE);
        } else {
            for (int32_t y = std::max(y0, 0); y <= std::min(y1, m_ny - 1); ++y) {
                if (y == y0 || y == y1) {
                    for (int32_t x = std::max(x0, 0); x <= std::min(x1, m_nx - 1); ++x)
                        visit(x, y);
                } else if (x0 >= 0 || x1 < m_nx) {
                    if (x0 >= 0)
                        visit(x0, y);
                    if (x1 < m_nx)
                        visit(x1, y);
                } else {
                    // Both side columns lie off the grid: only the far row is
                    // left, when it lies on the grid.
                    if (y1 > m_ny - 1)
                        break;
                    y = y1 - 1;
                }
            }
        }
        if (bestE != kNone) {
            // Cells beyond ring r lie left of x0's edge, right of x1's, below
            // y0's or above y1's; distances there are at least the least gap.
            const double gap = std::min(std::min(qx - (m_minX + double(x0) * m_cell), m_minX + double(x1 + 1) * m_cell - qx),
                                        std::min(qy - (m_minY + double(y0) * m_cell), m_minY + double(y1 + 1) * m_cell - qy));
            if (best < gap - slack)
                break;
        }
        if (visited > budget)
            return ScanAll(e, limit);
    }
    return bestE == kNone ? Size() : bestE;
}

void FreeEndGrid::Prefetch(uint32_t k) const
{
    const size_t n = m_byVertex.size();
    if (size_t(k) + kPrefetchEnd < n) {
        const uint32_t e = m_byVertex[k + kPrefetchEnd];
        __builtin_prefetch(&m_pts[e]);
        __builtin_prefetch(&m_flags[e]);
        __builtin_prefetch(&m_cellOf[e]);
    }
    if (size_t(k) + kPrefetchCell < n && m_gridded) {
        const uint32_t cell = m_cellOf[m_byVertex[k + kPrefetchCell]];
        if (cell != kNone)
            __builtin_prefetch(&m_cells[cell]);
    }
}
