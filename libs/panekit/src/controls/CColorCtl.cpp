/*
 * Implements a square grid of kColorGridSide by kColorGridSide color cells, each filled from a
 * color table that defaults to the palette manager's current page table. Drawing divides the inner
 * rectangle into equal cells. A left press maps the point back to a cell index, ORs in the
 * palette's current page, reports the value to the notify target and can then end the parent
 * dialog. The table can be swapped by message, which returns the old one.
 */
#include "controls/CColorCtl.h"

#include <algorithm>

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kCellFrameStyle = 1;
constexpr int32_t kSide = int32_t(kColorGridSide);

// Null without a palette manager; the control then draws nothing.
uint32_t* CurPageTable()
{
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    return pal ? pal->PalCurPageTable() : nullptr;
}

} // namespace

// A null table means the palette's current page table, read once at creation.
IColorCtl* MakeColorCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t* table, bool endDialog)
{
    if (!parent || !loc)
        return nullptr;
    auto* c = new CColorCtl(parent, id, *loc, table ? table : CurPageTable());
    c->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDialog));
    return c;
}

// COLORPICK: id, location, option word; ENDDLG makes a click end the dialog.
IMObject* MakeColorCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    // The cursor advances only when the id, the location and the option word all parse.
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeColorCtl(parent, id, &loc, nullptr, TplHasOption(option, u"ENDDLG"));
}

CColorCtl::CColorCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, uint32_t* table)
    : IColorCtl(parent, id), m_table(table)
{
    m_loc = loc;
    // Takes the parent's color 4 at creation.
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
}

void* CColorCtl::Msg(MSGDISPATCH)
{
    // Database-object messages go to CDbObject before anything else is checked.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_COLORCTL);
    case MSG_CtlMouse: return OnColorMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_FALSE;
    case MSG_CtlDraw: return OnColorDraw();
    case MSG_ColorCtlSetTable: return OnSetTable(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CTL)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

// Returns the previous table so the caller can restore it; a null table stops drawing.
void* CColorCtl::OnSetTable(MSGP)
{
    uint32_t* previous = m_table;
    m_table = static_cast<uint32_t*>(MPPTR);
    return previous;
}

// A rectangle narrower or lower than 16 pixels still gets cells of one pixel.
int32_t CColorCtl::CellWidth() const
{
    return std::max((m_inner.right - m_inner.left) / kSide, 1);
}

int32_t CColorCtl::CellHeight() const
{
    return std::max((m_inner.bottom - m_inner.top) / kSide, 1);
}

uint32_t CColorCtl::CellAt(int32_t x, int32_t y) const
{
    // Points outside the grid clamp to the edge cells; with cells 10 pixels wide, x 25 right of
    // the inner left gives column 2.
    const int32_t row = std::clamp((y - m_inner.top) / CellHeight(), 0, kSide - 1);
    const int32_t column = std::clamp((x - m_inner.left) / CellWidth(), 0, kSide - 1);
    return uint32_t(kSide * row + column);
}

// Neighbouring cells share their border line: the fill includes the right
// and bottom edges.
void* CColorCtl::OnColorDraw()
{
    if (!m_shown || !m_laidOut || !m_table)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const int32_t cw = CellWidth(), ch = CellHeight();
    for (int32_t r = 0; r < kSide; ++r) {
        for (int32_t c = 0; c < kSide; ++c) {
            // m_cell is a member reused as each cell's rectangle for the draw messages.
            m_cell = RECT{m_inner.left + c * cw, m_inner.top + r * ch, m_inner.left + (c + 1) * cw,
                          m_inner.top + (r + 1) * ch};
            draw->Msg(MSG_DrawSetFillColor, MsgParm(m_table[kSide * r + c]));
            draw->Msg(MSG_DrawFillRect, &m_cell);
            MSGS_DrawFrame frame{kCellFrameStyle, &m_cell};
            draw->Msg(MSG_DrawFrame, &frame);
        }
    }
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

// The reference carries the palette's current page even when the grid shows
// another page's table. Ending the dialog may destroy this control, so
// nothing of it is touched after that.
void* CColorCtl::OnColorMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IMObject* mgr = pgp[hWinMgr];
    if (p && p->code == MC_LDOWN) {
        auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
        // E.g. a press in row 1, column 3 gives index kSide + 3, ORed with the current page.
        const uint32_t value = CellAt(p->x, p->y) | (pal ? pal->PalGetCurPage() : 0);
        if (m_notify)
            m_notify->Msg(MSG_ColorCtlChanged, MsgParm(value));
        if (m_endDlg && m_parent)
            m_parent->Msg(MSG_DlgEnd, MsgParm(m_id));
    }
    if (mgr)
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    return IM_RTN_NOTHING;
}
