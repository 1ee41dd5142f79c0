#pragma once
// A hashed grid over the free ends of the fill clipper's open chains, so that
// relinking finds each end's nearest partner by looking at the cells around
// it instead of at every end. The answers are those of the full scan: the
// nearest end by 3-D distance, ties to the lower index, only ends nearer than
// the scan's starting distance. Only cells that hold ends are stored, and the
// cell is sized to the ends' own spacing (ends along a few curves fill few
// cells of an even grid), so a search visits a handful of ends however they
// lie. Ends leave lazily: a cell drops an entry the first time it finds the
// vertex no longer free.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawkit/geoproc/IGFClip3.h"

class FreeEndGrid {
public:
    // Grids the vertices among the first count whose flags meet freeMask.
    // False when their spread cannot be cut into cells (a span too large for
    // a double); the caller then scans.
    bool Build(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask);

    // The free vertex nearest to vertex i other than i itself, nearer than
    // limit; count when there is none (always so when vertex i has a
    // coordinate that is not finite: every distance from it is then
    // infinite or not a number).
    uint32_t Nearest(const GFCLIPVERTEX* v, uint32_t count, uint32_t i, uint32_t freeMask, double limit);

    // Asks the memory for what the searches of the ends a little above i
    // will read: their cells' slots, the cells' entries, and the entries'
    // vertex records, each one stage ahead of the next. Relinking visits the
    // ends in index order, which is no order in the plane, so without this
    // each search waits for memory once the ends outgrow the core's cache.
    // Only hints: nothing is changed.
    void Prefetch(const GFCLIPVERTEX* v, uint32_t count, uint32_t i) const;

private:
    // A slot of the table; x is -1 while the slot is free (cell indexes are
    // never negative).
    struct Cell {
        int32_t x, y;
        uint32_t first, size;    // its entries: m_items[first .. first + size)
    };

    double Crowding(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask, double cell);
    bool Fill(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask, double cell);
    int32_t CellX(double x) const;
    int32_t CellY(double y) const;
    Cell* Find(int32_t x, int32_t y);
    size_t SlotOf(int32_t x, int32_t y) const;
    Cell* FindOrAdd(int32_t x, int32_t y);
    void ScanCell(const GFCLIPVERTEX* v, uint32_t i, uint32_t freeMask, Cell* c, double* best, uint32_t* bestK);
    uint32_t ScanAll(const GFCLIPVERTEX* v, uint32_t count, uint32_t i, uint32_t freeMask, double limit) const;

    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0, m_cell = 1.0;
    int32_t m_nx = 0, m_ny = 0;      // cell indexes run over [0, m_nx) x [0, m_ny)
    uint32_t m_endCount = 0;
    std::vector<Cell> m_table;       // open addressing, a power of two long
    std::vector<uint32_t> m_items;   // the ends' vertex indexes, cell by cell
    std::vector<uint32_t> m_slotOf;  // each gridded vertex's cell slot; kNoSlot for the others
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // Scratch of the build, kept so that building again allocates nothing.
    struct Keyed {
        uint64_t key;   // cell y * m_nx + cell x
        uint32_t index;
    };
    std::vector<Keyed> m_ends, m_spare;
    std::vector<uint32_t> m_counts;
    std::vector<uint8_t> m_marks;
};
