#pragma once
// The colour control: a 16 by 16 grid of the entries of one colour table,
// and the hit test that turns a click into a colour reference.

#include <cstdint>

#include "panekit/controls/IColorCtl.h"

class CColorCtl : public IColorCtl {
public:
    CColorCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, uint32_t* table);

    void* Msg(MSGDISPATCH) override;

    void* OnColorMouse(MSGP);
    void* OnColorDraw();
    void* OnSetTable(MSGP);

    // The entry under a point of the window: the cells are at least one
    // pixel, and points in the strips right of the last column or below
    // the last row belong to that column or row.
    uint32_t CellAt(int32_t x, int32_t y) const;

private:
    int32_t CellWidth() const;
    int32_t CellHeight() const;

    uint32_t* m_table;   // not owned
    RECT m_cell{};
};
