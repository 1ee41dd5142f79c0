#include "controls/CCtlEdBits.h"

#include <algorithm>
#include <new>

#include "controls/IdLocMaker.h"

namespace {

// A cell size along one side: the side's span less the gap after the last
// cell, shared out among the cells, less the gap before each. A control too
// small for its cells gets empty ones rather than a negative size, which
// would also turn the hit test's step into zero.
uint32_t CellSize(int32_t lo, int32_t hi, uint32_t gap, uint32_t count)
{
    const int64_t size = (int64_t(hi) - int64_t(gap) - int64_t(lo)) / int64_t(count) - int64_t(gap);
    return size > 0 ? uint32_t(std::min<int64_t>(size, INT32_MAX)) : 0;
}

// The cell index of a point along one side, clamped to the grid.
uint32_t CellAt(int32_t p, int32_t first, uint32_t cell, uint32_t gap, uint32_t count)
{
    const int64_t step = int64_t(cell) + int64_t(gap);
    const int64_t i = (int64_t(p) - int64_t(first) - int64_t(gap)) / step;
    return uint32_t(std::clamp<int64_t>(i, 0, int64_t(count) - 1));
}

} // namespace

IMObject* MakeCtlEdBits(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc<CCtlEdBits>(cursor, parentTop);
}

CCtlEdBits::CCtlEdBits(IMObject* parent, uint32_t id, const CTRLLOC& loc) : ICtlEdBits(parent, id)
{
    m_loc = loc;
    m_color4 = kBackColor;
}

void* CCtlEdBits::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_EDITBITS);
    case MSG_GCtlSetBits: return OnSetBits(MPPTR);
    case MSG_GCtlBitsReversed: m_reversed = 1; return IM_RTN_NOTHING;
    case MSG_GCtlBitsMask: m_mask = static_cast<uint8_t*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlMouse: return OnEdBitsMouse(MPPTR);
    case MSG_CtlDraw: return OnEdBitsDraw();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CTL)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CCtlEdBits::OnSetBits(MSGP)
{
    MPARMPTR(const MSGS_GCtlSetBits*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_bits = m->bits;
    m_columns = m->columns;
    m_rows = m->rows;
    m_clearColor = m->clearColor;
    m_setColor = m->setColor;
    m_bytesPerRow = uint32_t((uint64_t(m_columns) + 7) / 8);
    return IM_RTN_NOTHING;
}

void CCtlEdBits::Measure()
{
    const RECT& r = m_rect;
    m_cells = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    m_cellW = CellSize(r.left, r.right, m_gap, m_columns);
    m_cellH = CellSize(r.top, r.bottom, m_gap, m_rows);
    m_measured = 1;
}

size_t CCtlEdBits::ByteOf(uint32_t column, uint32_t row) const
{
    const size_t inRow = m_reversed ? size_t(m_bytesPerRow) - 1 - column / 8 : column / 8;
    return size_t(row) * size_t(m_bytesPerRow) + inRow;
}

bool CCtlEdBits::Locked(uint32_t column, uint32_t row) const
{
    return m_mask && (m_mask[ByteOf(column, row)] & BitOf(column));
}

uint32_t CCtlEdBits::ColumnAt(int32_t x) const
{
    return CellAt(x, m_cells.left, m_cellW, m_gap, m_columns);
}

uint32_t CCtlEdBits::RowAt(int32_t y) const
{
    return CellAt(y, m_cells.top, m_cellH, m_gap, m_rows);
}

void* CCtlEdBits::OnEdBitsDraw()
{
    if (!m_shown || !m_laidOut || !HasPattern())
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(m_rect);
    Measure();
    if (m_cellW && m_cellH) {
        const int64_t stepX = int64_t(m_cellW) + m_gap;
        const int64_t stepY = int64_t(m_cellH) + m_gap;
        // The sizes keep every cell inside the rectangle.
        for (uint32_t row = 0; row < m_rows; ++row) {
            const int64_t y = int64_t(m_cells.top) + m_gap + stepY * row;
            for (uint32_t col = 0; col < m_columns; ++col) {
                const int64_t x = int64_t(m_cells.left) + m_gap + stepX * col;
                uint32_t color = (m_bits[ByteOf(col, row)] & BitOf(col)) ? m_setColor : m_clearColor;
                if (Locked(col, row))
                    color = kLockedColor;
                draw->DrawSetFillColor(color);
                draw->DrawFillRect(RECT{int32_t(x), int32_t(y), int32_t(x + m_cellW - 1), int32_t(y + m_cellH - 1)});
            }
        }
    }
    draw->DrawFrame(kFrameStyle, m_rect);
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void* CCtlEdBits::OnEdBitsMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    MsgTo(pgp[hWinMgr], MSG_WinMgrSetCursor, MsgParm(kCursor));
    if (!pkt || pkt->code != MC_LDOWN)
        return IM_RTN_NOTHING;
    // The owner's answer may close the dialog, and this control with it.
    AddRef();
    ObjRef<IMObject> hold(this);
    if (HasPattern()) {
        // A press before the first paint works on the current rectangle.
        if (!m_measured)
            Measure();
        const uint32_t col = ColumnAt(pkt->x);
        const uint32_t row = RowAt(pkt->y);
        if (!Locked(col, row))
            m_bits[ByteOf(col, row)] ^= BitOf(col);
    }
    MsgTo(m_notify, MSG_GCtlChanged, nullptr);
    Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
