#pragma once
// A one-bit mask over a rectangle. Bits are indexed relative to the
// rectangle's top-left corner, row after row, so that no point inside the
// rectangle maps outside the bit table wherever the rectangle lies.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/render/IStencil.h"

class CStencil : public IStencil {
public:
    // Null when the rectangle is empty or too large or memory runs out.
    static CStencil* Make(const RECT* rect);
    ~CStencil() override;

    void* Msg(uint32_t id, void* parm) override;

    // Sets (set) or clears the bits of the rings filled together.
    void FillRings(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool set);
    bool TestPoint(int32_t x, int32_t y) const;

private:
    CStencil() = default;

    void* OnTestPoint(void* parm);
    void* OnRect(void* parm, bool set);
    void* OnPolygon(void* parm, bool set);
    void* OnPolyPolygon(void* parm, bool set);
    void* OnFill(void* parm);
    void* OnAnd(void* parm, bool complement);

    void SetSpan(int32_t y, int32_t x0, int32_t x1, bool set);
    void CollectCrossings(int32_t y, const tagPOINT* ring, uint32_t count);
    void InsertCrossing(int32_t x);

    RECT m_rect{};
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t* m_bits = nullptr;
    uint32_t m_bytes = 0;
    // Crossings of the current scanline, ascending; grows with the polygon
    // instead of holding a fixed number.
    std::vector<int32_t> m_crossings;
};
