#pragma once
// A one-bit mask over a rectangle. Bits are indexed relative to the
// rectangle's top-left corner, row after row, so that no point inside the
// rectangle maps outside the bit table wherever the rectangle lies.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/render/IStencil.h"
#include "render/ScanWalker.h"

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

    void* Msg(MSGDISPATCH) override;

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
    CStencil() = default;

    void* OnTestPoint(MSGP);
    void* OnRect(MSGP, bool set);
    void* OnPolygon(MSGP, bool set);
    void* OnPolyPolygon(MSGP, bool set);
    void* OnFill(MSGP);
    void* OnAnd(MSGP, bool complement);

    void SetSpan(int32_t y, int32_t x0, int32_t x1, bool set);

    RECT m_rect{};
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t* m_bits = nullptr;
    uint32_t m_bytes = 0;
    // The scan-line walker of the fills; its working areas grow with the
    // polygon instead of holding a fixed number of crossings.
    ScanWalker m_scan;
};
