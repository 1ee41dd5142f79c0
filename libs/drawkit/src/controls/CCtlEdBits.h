#pragma once
// The bit-pattern editor control (see drawkit/controls/ICtlEdBits.h).

#include <cstddef>
#include <cstdint>

#include "drawkit/controls/ICtlEdBits.h"

class CCtlEdBits : public ICtlEdBits {
public:
    CCtlEdBits(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    // The palette colour of the background.
    static constexpr uint32_t kBackColor = 49;
    // The space before, between and after cells, in pixels.
    static constexpr uint32_t kGap = 2;
    // Locked cells show in grey whatever their bit.
    static constexpr uint32_t kLockedColor = 0xFFC0C0C0u;
    // The bevel around the control and the mouse cursor over it.
    static constexpr int32_t kFrameStyle = 1;
    static constexpr uint32_t kCursor = 13;

private:
    void* OnSetBits(MSGP);
    void* OnEdBitsDraw();
    void* OnEdBitsMouse(MSGP);

    // Whether there is a pattern to show and edit: bits, and at least one
    // column and one row.
    bool HasPattern() const { return m_bits && m_columns && m_rows; }
    // Works out the inner rectangle and the cell sizes from the current
    // rectangle, as every paint does.
    void Measure();
    // The byte that holds a cell's bit and the bit's mask within it.
    size_t ByteOf(uint32_t column, uint32_t row) const;
    static uint8_t BitOf(uint32_t column) { return uint8_t(0x80u >> (column % 8)); }
    bool Locked(uint32_t column, uint32_t row) const;
    // The cell under a point, each index clamped into the grid.
    uint32_t ColumnAt(int32_t x) const;
    uint32_t RowAt(int32_t y) const;

    uint8_t* m_bits = nullptr;     // the caller's
    uint32_t m_columns = 0;
    uint32_t m_rows = 0;
    uint32_t m_cellW = 0;
    uint32_t m_cellH = 0;
    uint32_t m_gap = kGap;
    uint32_t m_clearColor = 0;
    uint32_t m_setColor = 0;
    uint32_t m_bytesPerRow = 0;
    uint8_t m_reversed = 0;
    uint8_t m_measured = 0;        // set once the cell sizes have been worked out
    uint8_t* m_mask = nullptr;     // the caller's
    RECT m_cells{};                // the inner rectangle of the last measure
};
