#pragma once
// The character-box index (see panekit/controls/ITxIndex.h): the boxes that
// text layout records while it draws, in drawing order, and the caret and
// selection moves over them. The selection is the caller's TXSELSPEC.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/ITxIndex.h"

class CTxIndex : public ITxIndex {
public:
    // Check Valid() before use: the entry array may fail to be made.
    explicit CTxIndex(TXSELSPEC* spec);
    ~CTxIndex() override;

    void* Msg(MSGDISPATCH) override;
    bool Valid() const { return m_entries != nullptr; }

private:
    void* OnClear(MSGP);
    void* OnAddChar(MSGP);
    void* OnMouse(MSGP);
    void* OnKey(MSGP);

    int32_t Count() { return int32_t(m_entries->ArrayCount()); }
    const TXIDXENTRY& Entry(int32_t k) { return static_cast<const TXIDXENTRY*>(m_entries->ArrayData())[k]; }

    // The character under a point.
    int32_t Hit(int32_t x, int32_t y);
    // The answer of a box the point lies left of, or inside.
    int32_t HitLeftOf(int32_t k);
    int32_t HitInside(int32_t k, int32_t x);
    // The entry whose row holds character i (the last entry for i at the
    // end), or -1 when there is none.
    int32_t RowEntry(int32_t i);
    int32_t LineStart(int32_t i);
    int32_t LineEnd(int32_t i);
    int32_t VerticalMove(bool down);
    // The caret to t, or, with Shift, the moving end of the selection to t.
    void MoveTo(int32_t t);
    void Extend(int32_t t);
    void SetSpec(int32_t start, int32_t end, int32_t anchor) { *m_spec = TXSELSPEC{start, end, anchor}; }

    IArray* m_entries;
    TXSELSPEC* m_spec;
    int32_t m_moving = 0;
    int32_t m_goalX = 0;
    bool m_goalValid = false;
    bool m_prevShift = false;
    bool m_shift = false;
};
