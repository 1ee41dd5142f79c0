#pragma once
// A hashed grid over the free ends of the fill clipper's open chains, so that
// relinking finds each end's nearest partner by looking at the cells around
// it instead of at every end. The answers are those of the full scan: the
// nearest end by 3-D distance, ties to the lower vertex index, only ends
// nearer than the scan's starting distance. Only cells that hold ends are
// stored, and the cell is sized to the ends' own spacing (ends along a few
// curves fill few cells of an even grid), so a search visits a handful of
// ends however they lie.
//
// The grid works on its own compact copy of the ends (point and flags), kept
// cell by cell: relinking asks for the ends in vertex order, which is no
// order in the plane, and the vertex records are large, so searching them in
// place reads a record from anywhere in the block for every end looked at.
// Here an end's cell mates lie beside it. Ends are named by their place in
// the copy; the copy's flags are the ones that count until the relinker
// writes them back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "basekit/geometry/GeomTypes.h"
#include "drawkit/geoproc/IGFClip3.h"

class FreeEndGrid {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Copies the vertices among the first count whose flags meet freeMask
    // and grids those with finite coordinates. When their spread cannot be cut
    // into cells (a span too large for a double) nothing is gridded and every
    // search scans.
    void Build(const GFCLIPVERTEX* v, uint32_t count, uint32_t freeMask);

    uint32_t Size() const { return uint32_t(m_pts.size()); }
    // The k-th end in vertex order, its vertex, and the end of a vertex
    // (kNone for a vertex that is not a free end).
    uint32_t InVertexOrder(uint32_t k) const { return m_byVertex[k]; }
    uint32_t VertexAt(uint32_t k) const { return m_vertexAt[k]; }
    // The links and flags in the k-th end's record when the grid was built.
    struct Links {
        uint32_t next, prev, flags;
    };
    const Links& LinksAt(uint32_t k) const { return m_linksAt[k]; }
    uint32_t EndOf(uint32_t vertex) const { return m_endOf[vertex]; }
    uint32_t VertexOf(uint32_t e) const { return m_vertexOf[e]; }
    uint32_t Flags(uint32_t e) const { return m_flags[e]; }
    void SetFlags(uint32_t e, uint32_t flags) { m_flags[e] = flags; }

    // The free end nearest to end e other than e itself, nearer than limit;
    // Size() when there is none (always so when end e has a coordinate that
    // is not finite: every distance from it is then infinite or not a number).
    uint32_t Nearest(uint32_t e, double limit);

    // Asks the memory for what the searches of the ends a little above the
    // k-th in vertex order will read: their records first, their cells'
    // records next. Only hints: nothing is changed.
    void Prefetch(uint32_t k) const;
    void PrefetchEnd(uint32_t e) const { __builtin_prefetch(&m_flags[e]); }

private:
    // An occupied cell; the cells lie in the order of their ends.
    struct Cell {
        int32_t x, y;
        uint32_t first, size;    // its ends: first .. first + size
    };

    double Crowding(double cell);
    void Fill(const GFCLIPVERTEX* v, double cell);
    void CopyEnds(const GFCLIPVERTEX* v);
    int32_t CellX(double x) const;
    int32_t CellY(double y) const;
    Cell* Find(int32_t x, int32_t y);
    void ScanCell(uint32_t e, Cell* c, double* best, uint32_t* bestE);
    uint32_t ScanAll(uint32_t e, double limit) const;
    bool Before(uint32_t a, uint32_t b) const { return m_vertexOf[a] < m_vertexOf[b]; }

    uint32_t m_freeMask = 0;
    bool m_gridded = false;
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0, m_cell = 1.0;
    int32_t m_nx = 0, m_ny = 0;      // cell indexes run over [0, m_nx) x [0, m_ny)
    uint32_t m_gridCount = 0;        // ends with finite coordinates
    // The ends cell by cell, the ends not gridded last: points, flags and
    // cells each in an array of its own, so that the passes that read only
    // flags or cells (the joins' checks, the numbering of the cells, the
    // finish) do not pull the points through the cache with them.
    std::vector<GPOINT3D> m_pts;
    std::vector<uint32_t> m_flags;
    std::vector<uint32_t> m_cellOf;  // its cell's place in m_cells; kNone for an end not gridded
    std::vector<uint32_t> m_vertexOf;
    std::vector<uint32_t> m_vertexAt;  // the ends' vertexes in vertex order
    std::vector<uint32_t> m_byVertex;  // the ends in vertex order
    std::vector<Links> m_linksAt;      // their records' links and flags, in vertex order
    std::vector<uint32_t> m_endOf;     // every vertex's end, or kNone
    std::vector<Cell> m_cells;
    // The cells by a hash of their indexes: open addressing over their
    // places in m_cells, a power of two long, kNone where free. Four bytes a
    // slot, so that the table stays in the core's cache beside the ends.
    std::vector<uint32_t> m_table;
    // Scratch of the build, kept so that building again allocates nothing.
    struct Keyed {
        uint64_t key;   // cell y * m_nx + cell x
        uint32_t rank;  // the end's place in vertex order
        int32_t y;      // cell y, so that a cell's indexes need no division
    };
    std::vector<Keyed> m_keyed, m_spare;
    std::vector<GPOINT2D> m_xy;      // the ends' points in vertex order; NaN for those not gridded
    std::vector<uint32_t> m_counts;
    std::vector<uint8_t> m_marks;
};
