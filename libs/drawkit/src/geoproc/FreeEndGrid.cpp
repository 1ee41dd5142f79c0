#include "geoproc/FreeEndGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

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
// The sort by cell takes this many bits of the cell's number per pass.
constexpr uint32_t kRadixBits = 11;
constexpr uint64_t kRadixMask = (uint64_t(1) << kRadixBits) - 1;

// How far above the searching end each stage of the prefetch works: the
// cell's slot first, its entries next, their vertex records last, and how
// many of a cell's entries get their record asked for.
constexpr uint32_t kPrefetchSlot = 24;
constexpr uint32_t kPrefetchItems = 16;
constexpr uint32_t kPrefetchEnds = 8;
constexpr uint32_t kPrefetchEntries = 4;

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

bool FreeEndGrid::Build(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask)
{
    uint32_t n = 0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (uint32_t k = 0; k < count; ++k) {
        if (!(v[k].flags & freeMask) || !Finite(v[k]))
            continue;
        if (n == 0) {
            minX = maxX = v[k].x;
            minY = maxY = v[k].y;
        } else {
            minX = std::min(minX, v[k].x);
            maxX = std::max(maxX, v[k].x);
            minY = std::min(minY, v[k].y);
            maxY = std::max(maxY, v[k].y);
        }
        ++n;
    }
    const double spanX = maxX - minX, spanY = maxY - minY;
    if (!std::isfinite(spanX) || !std::isfinite(spanY))
        return false;
    m_minX = minX;
    m_minY = minY;
    m_maxX = maxX;
    m_maxY = maxY;
    m_endCount = n;
    // First an even grid of about one end per cell over the ends' box (a flat
    // box is cut along its long side); ends crowded along curves are then cut
    // finer by how crowded they were.
    double cell = 0.0;
    if (spanX > 0.0 && spanY > 0.0)
        cell = std::sqrt(spanX) * std::sqrt(spanY) / std::sqrt(double(n));
    else
        cell = std::max(spanX, spanY) / (double(n) + 1.0);
    const double perCell = Crowding(v, count, freeMask, cell);
    if (perCell > kCrowded)
        cell *= kAimPerCell / perCell;
    return Fill(v, count, freeMask, cell);
}

// Ends per occupied cell of an even grid of the given side (about as many
// cells as ends), counted in a plain array of marks.
double FreeEndGrid::Crowding(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask, double cell)
{
    if (!(cell > 0.0) || !std::isfinite(cell) || m_endCount == 0)
        return 0.0;
    const double nx = std::floor((m_maxX - m_minX) / cell) + 1.0, ny = std::floor((m_maxY - m_minY) / cell) + 1.0;
    if (nx * ny > 4.0 * double(m_endCount) + 16.0)
        return 0.0;
    const size_t cols = size_t(nx);
    std::vector<uint8_t>& marks = m_marks;
    marks.assign(cols * size_t(ny), 0);
    uint32_t occupied = 0;
    for (uint32_t k = 0; k < count; ++k) {
        if (!(v[k].flags & freeMask) || !Finite(v[k]))
            continue;
        const size_t cx = size_t(std::clamp(std::floor((v[k].x - m_minX) / cell), 0.0, nx - 1.0));
        const size_t cy = size_t(std::clamp(std::floor((v[k].y - m_minY) / cell), 0.0, ny - 1.0));
        uint8_t& m = marks[cy * cols + cx];
        occupied += m ? 0 : 1;
        m = 1;
    }
    return occupied ? double(m_endCount) / occupied : 0.0;
}

// Cells of the given side (made larger where the indexes would not fit).
// The ends are sorted by cell (a radix sort on the cell's number, in passes
// over contiguous memory), so each occupied cell enters the table once and
// its ends lie side by side.
bool FreeEndGrid::Fill(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask, double cell)
{
    const double span = std::max(m_maxX - m_minX, m_maxY - m_minY);
    cell = std::max(cell, span / kMaxCellsPerAxis);
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = span > 0.0 ? span : 1.0;
    m_cell = cell;
    m_nx = int32_t(std::clamp(std::floor((m_maxX - m_minX) / cell), 0.0, kMaxCellsPerAxis)) + 1;
    m_ny = int32_t(std::clamp(std::floor((m_maxY - m_minY) / cell), 0.0, kMaxCellsPerAxis)) + 1;
    std::vector<Keyed>& ends = m_ends;
    std::vector<Keyed>& spare = m_spare;
    ends.clear();
    for (uint32_t k = 0; k < count; ++k) {
        if ((v[k].flags & freeMask) && Finite(v[k]))
            ends.push_back(Keyed{uint64_t(CellY(v[k].y)) * uint64_t(m_nx) + uint64_t(CellX(v[k].x)), k});
    }
    spare.resize(ends.size());
    const uint64_t lastKey = uint64_t(m_nx) * uint64_t(m_ny) - 1;
    std::vector<uint32_t>& counts = m_counts;
    counts.resize(size_t(1) << kRadixBits);
    for (uint32_t shift = 0; shift < 64 && (lastKey >> shift) != 0; shift += kRadixBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const Keyed& e : ends)
            ++counts[(e.key >> shift) & kRadixMask];
        uint32_t at = 0;
        for (uint32_t& c : counts) {
            const uint32_t n = c;
            c = at;
            at += n;
        }
        for (const Keyed& e : ends)
            spare[counts[(e.key >> shift) & kRadixMask]++] = e;
        ends.swap(spare);
    }
    size_t runs = 0;
    for (size_t k = 0; k < ends.size(); ++k)
        runs += (k == 0 || ends[k].key != ends[k - 1].key) ? 1 : 0;
    m_table.assign(std::bit_ceil(runs + runs / 2 + 2), Cell{-1, 0, 0, 0});
    m_items.resize(ends.size());
    m_slotOf.assign(count, kNoSlot);
    Cell* c = nullptr;
    for (size_t k = 0; k < ends.size(); ++k) {
        m_items[k] = ends[k].index;
        if (k == 0 || ends[k].key != ends[k - 1].key) {
            c = FindOrAdd(int32_t(ends[k].key % uint64_t(m_nx)), int32_t(ends[k].key / uint64_t(m_nx)));
            c->first = uint32_t(k);
        }
        ++c->size;
        m_slotOf[ends[k].index] = uint32_t(c - m_table.data());
    }
    return true;
}

int32_t FreeEndGrid::CellX(double x) const
{
    return int32_t(std::clamp(std::floor((x - m_minX) / m_cell), 0.0, double(m_nx - 1)));
}

int32_t FreeEndGrid::CellY(double y) const
{
    return int32_t(std::clamp(std::floor((y - m_minY) / m_cell), 0.0, double(m_ny - 1)));
}

size_t FreeEndGrid::SlotOf(int32_t x, int32_t y) const
{
    return CellHash(x, y) & (m_table.size() - 1);
}

FreeEndGrid::Cell* FreeEndGrid::Find(int32_t x, int32_t y)
{
    const size_t mask = m_table.size() - 1;
    for (size_t s = SlotOf(x, y);; s = (s + 1) & mask) {
        Cell& c = m_table[s];
        if (c.x < 0)
            return nullptr;
        if (c.x == x && c.y == y)
            return &c;
    }
}

// The table has more slots than ends, so a free slot is always found.
FreeEndGrid::Cell* FreeEndGrid::FindOrAdd(int32_t x, int32_t y)
{
    const size_t mask = m_table.size() - 1;
    for (size_t s = CellHash(x, y) & mask;; s = (s + 1) & mask) {
        Cell& c = m_table[s];
        if (c.x < 0) {
            c = Cell{x, y, 0, 0};
            return &c;
        }
        if (c.x == x && c.y == y)
            return &c;
    }
}

// Entries whose vertex is no longer free are dropped from the cell as they
// are met; the order inside a cell does not matter, ties go by index.
void FreeEndGrid::ScanCell(const GFCLIPVERTEX* v, uint32_t i, uint32_t freeMask, Cell* c, double* best,
                           uint32_t* bestK)
{
    uint32_t* items = m_items.data() + c->first;
    const GPOINT3D q{v[i].x, v[i].y, v[i].z};
    for (uint32_t e = 0; e < c->size;) {
        const uint32_t k = items[e];
        if (!(v[k].flags & freeMask)) {
            items[e] = items[--c->size];
            continue;
        }
        ++e;
        if (k == i)
            continue;
        const GPOINT3D p{v[k].x, v[k].y, v[k].z};
        const double d = Dist2Pts3(&q, &p);
        if (d < *best || (d == *best && *bestK != UINT32_MAX && k < *bestK)) {
            *best = d;
            *bestK = k;
        }
    }
}

// The scan the grid stands in for, over every free end.
uint32_t FreeEndGrid::ScanAll(const GFCLIPVERTEX* v, uint32_t count, uint32_t i, uint32_t freeMask,
                              double limit) const
{
    const GPOINT3D q{v[i].x, v[i].y, v[i].z};
    double best = limit;
    uint32_t j = count;
    for (uint32_t k = 0; k < count; ++k) {
        if (k == i || !(v[k].flags & freeMask))
            continue;
        const GPOINT3D p{v[k].x, v[k].y, v[k].z};
        const double d = Dist2Pts3(&q, &p);
        if (d < best) {
            best = d;
            j = k;
        }
    }
    return j;
}

// Rings of cells around the query's own, outwards: once the best distance
// found is below the distance from the query to the outside of the rings
// searched, nothing further out can be nearer.
uint32_t FreeEndGrid::Nearest(const GFCLIPVERTEX* v, uint32_t count, uint32_t i, uint32_t freeMask,
                              double limit)
{
    if (!Finite(v[i]) || m_endCount == 0)
        return count;
    const double qx = v[i].x, qy = v[i].y;
    // A gridded end's own cell is known from the build.
    const uint32_t home = i < m_slotOf.size() ? m_slotOf[i] : kNoSlot;
    const int32_t cx = home != kNoSlot ? m_table[home].x : CellX(qx);
    const int32_t cy = home != kNoSlot ? m_table[home].y : CellY(qy);
    const int32_t maxRing = std::max(std::max(cx, m_nx - 1 - cx), std::max(cy, m_ny - 1 - cy));
    const double slack = kBoundSlack * (std::fabs(qx) + std::fabs(qy) + std::fabs(m_minX) + std::fabs(m_minY) +
                                        (m_maxX - m_minX) + (m_maxY - m_minY) + m_cell);
    const uint32_t budget = std::max(m_endCount * kCellBudgetPerEnd, kCellBudgetMin);
    uint32_t visited = 0;
    double best = limit;
    uint32_t bestK = UINT32_MAX;
    auto visit = [&](int32_t x, int32_t y) {
        ++visited;
        if (Cell* c = Find(x, y))
            ScanCell(v, i, freeMask, c, &best, &bestK);
    };
    for (int32_t r = 0; r <= maxRing; ++r) {
        const int32_t x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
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
        if (bestK != UINT32_MAX) {
            // Cells beyond ring r lie left of x0's edge, right of x1's, below
            // y0's or above y1's; distances there are at least the least gap.
            const double gap = std::min(std::min(qx - (m_minX + double(x0) * m_cell), m_minX + double(x1 + 1) * m_cell - qx),
                                        std::min(qy - (m_minY + double(y0) * m_cell), m_minY + double(y1 + 1) * m_cell - qy));
            if (best < gap - slack)
                break;
        }
        if (visited > budget)
            return ScanAll(v, count, i, freeMask, limit);
    }
    return bestK == UINT32_MAX ? count : bestK;
}

void FreeEndGrid::Prefetch(const GFCLIPVERTEX* v, uint32_t count, uint32_t i) const
{
    const size_t n = std::min<size_t>(count, m_slotOf.size());
    if (size_t(i) + kPrefetchSlot < n && m_slotOf[i + kPrefetchSlot] != kNoSlot)
        __builtin_prefetch(&m_table[m_slotOf[i + kPrefetchSlot]]);
    if (size_t(i) + kPrefetchItems < n && m_slotOf[i + kPrefetchItems] != kNoSlot)
        __builtin_prefetch(m_items.data() + m_table[m_slotOf[i + kPrefetchItems]].first);
    if (size_t(i) + kPrefetchEnds < n && m_slotOf[i + kPrefetchEnds] != kNoSlot) {
        const Cell& c = m_table[m_slotOf[i + kPrefetchEnds]];
        const uint32_t* items = m_items.data() + c.first;
        for (uint32_t e = 0; e < std::min(c.size, kPrefetchEntries); ++e)
            __builtin_prefetch(&v[items[e]]);
    }
}
