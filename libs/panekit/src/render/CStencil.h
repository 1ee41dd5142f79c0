#pragma once
// A one-bit mask over a rectangle. Bits are indexed relative to the
// rectangle's top-left corner, row after row, so that no point inside the
// rectangle maps outside the bit table wherever the rectangle lies.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/render/IStencil.h"

// A stretch of columns x0..x1 (both included) of one row.
struct StencilRun {
    int32_t x0;
    int32_t x1;
};

class CStencil : public IStencil {
public:
    // Null when the rectangle is empty or too large or memory runs out.
    static CStencil* Make(const RECT* rect);
    ~CStencil() override;

    void* Msg(uint32_t id, void* parm) override;

    // Sets (set) or clears the bits of the rings filled together.
    void FillRings(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool set);

    bool TestPoint(int32_t x, int32_t y) const
    {
        if (x < m_rect.left || x > m_rect.right || y < m_rect.top || y > m_rect.bottom)
            return false;
        const uint64_t bit = uint64_t(y - m_rect.top) * uint64_t(m_width) + uint64_t(x - m_rect.left);
        return (m_bits[bit >> 3] >> (bit & 7)) & 1;
    }

    // Appends the stretches of set bits of row y within columns x0..x1 to
    // runs, left to right.
    void SetRuns(int32_t y, int32_t x0, int32_t x1, std::vector<StencilRun>& runs) const;

    const RECT& Bounds() const { return m_rect; }

private:
    // One non-horizontal edge of a ring, from (xa, ya) to (xb, yb).
    struct Edge {
        int32_t ylo, yhi;
        int32_t xa, ya, xb, yb;
        bool endCounts;   // a scanline through the end vertex crosses here too
    };

    // An active edge and its crossing with the current scanline.
    struct Active {
        int32_t x;
        uint32_t edge;
    };

    CStencil() = default;
    static int32_t CrossingX(const Edge& e, int32_t y);
    void SortActive();

    void* OnTestPoint(void* parm);
    void* OnRect(void* parm, bool set);
    void* OnPolygon(void* parm, bool set);
    void* OnPolyPolygon(void* parm, bool set);
    void* OnFill(void* parm);
    void* OnAnd(void* parm, bool complement);

    void SetSpan(int32_t y, int32_t x0, int32_t x1, bool set);
    void CollectEdges(const tagPOINT* ring, uint32_t count);

    RECT m_rect{};
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t* m_bits = nullptr;
    uint32_t m_bytes = 0;
    // Working areas of a fill: the edges of every ring, sorted by their top,
    // and those the scanline meets in the order of their crossings. They grow
    // with the polygon instead of holding a fixed number of crossings.
    std::vector<Edge> m_edges;
    std::vector<uint32_t> m_nextEdge;
    std::vector<Active> m_active;
    std::vector<Active> m_entering;
    std::vector<Active> m_merged;
};
