/*
 * Draws and clicks a tree shown as a flat list of items, each with a level, a shown flag and an
 * expanded flag, on top of CTreeListBase, which supplies the scroll bar, layout and hit-testing.
 * Drawing measures the rows, paints the list body and then the shown rows from the scroll offset.
 * A click on an item's expand zone flips it and lays out again. A click elsewhere on the row
 * selects the item and notifies.
 */
#include "controls/CTreeList.h"

#include "controls/ListPaint.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

// The resource images of the rows.
constexpr uint32_t kImgMarkItem = 44;   // the selected item
constexpr uint32_t kImgCollapsed = 28;  // an item with hidden children
constexpr uint32_t kImgExpanded = 29;   // an item with shown children
constexpr uint32_t kTreeTextColor = 119;    // palette colour of the texts
// The hover highlight: the renderer's stock box in these colours.
constexpr uint32_t kHotColor1 = 0xFFFFC0A8u;
constexpr uint32_t kHotColor2 = 0xFFFFE4D4u;
constexpr int32_t kHotKind = 6;
constexpr int32_t kHotIndex = 1;
// Geometry of a row: the first column starts this far right of the inner
// left; each level indents by a step; the expand box and the image each take
// a step before the text.
constexpr int32_t kColumnLeft = 20;
constexpr int32_t kStep = 20;
constexpr int32_t kGap = 4;
constexpr int32_t kBoxInset = 2;
constexpr int32_t kMarkDown = 6;
constexpr int32_t kNestUp = 16;
constexpr int32_t kBottomMargin = 4;
// The expand box answers clicks from the column start of its level for
// this many pixels.
constexpr int32_t kExpanderZone = 36;

// With no resource manager, no image is returned.
IImage* RscImage(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? static_cast<IImage*>(rsc->RscPtr(id)) : nullptr;
}

void DrawImageAt(IDraw* draw, uint32_t id, int32_t x, int32_t y)
{
    // A missing resource image is skipped rather than drawn.
    if (IImage* image = RscImage(id))
        draw->DrawImage(image, x, y);
}

} // namespace

ITreeCtl* MakeTreeList(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    // A null parent or location gives no control.
    if (!parent || !loc)
        return nullptr;
    return new CTreeList(parent, id, *loc);
}

IMObject* MakeTreeList(const char16_t** cursor, IMObject** parentTop)
{
    // The text-form maker leaves reading the id and location to MakeFromIdLoc, with the maker
    // above as the builder.
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeTreeList(parent, id, loc);
    });
}

// The scroll bar is placed along the right side, kBarSize wide.
CTreeList::CTreeList(IMObject* parent, uint32_t id, const CTRLLOC& loc)
    : CTreeListBase(parent, id, loc, CTRLLOC{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kBarSize})
{
}

void* CTreeList::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TreeSetCurSel: return OnSetCurSel(MPPTR);
    case MSG_CtlDraw: return OnListDraw();
    case MSG_CtlMouse: return OnListMouse(MPPTR);
    }
    return MSGFWDBASE(CTreeListBase, MSGID);
}

void* CTreeList::OnSetCurSel(MSGP)
{
    // Setting the selection this way sends no change notice, unlike a click.
    m_sel = int32_t(MsgU32(MPPTR));
    UpdateBar();
    // The control redraws only once it has a parent.
    if (Parent())
        Redraw();
    return IM_RTN_NOTHING;
}

void* CTreeList::OnListDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    // The rows are measured before painting, so the item height is current.
    MeasureRows(draw);
    PaintListBody(this, draw, m_rect, m_color4, m_frameStyle, m_bar, m_barNeeded, &m_top, [&] { DrawRows(draw); });
    return IM_RTN_NOTHING;
}

void CTreeList::DrawRows(IDraw* draw)
{
    // With a zero height, no rows are drawn.
    if (m_itemHeight <= 0)
        return;
    const int32_t x0 = m_inner.left + kColumnLeft;
    // y is the bottom of the current row. Hidden items are skipped without using up a row, and the
    // first m_top shown items are skipped for the scroll.
    int32_t y = m_inner.top + m_itemHeight;
    int32_t skip = m_top;
    draw->DrawSetTextColor(kTreeTextColor);
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // Drawing stops once a row's bottom would pass 4 px above the rectangle's bottom.
        if (y > m_rect.bottom - kBottomMargin)
            break;
        // For example, level 2 indents 40 px, so text starts at inner.left + 64. The expander and
        // the image each push it a further 20 px.
        const int32_t indent = kStep * int32_t(item.level);
        const RECT box{m_inner.left + kBoxInset, y - m_itemHeight + kBoxInset, m_inner.right - kBoxInset,
                       y - kBoxInset};
        if (int32_t(item.index) == m_hot)
            draw->DrawStockRound(box, kHotColor1, kHotColor2, kHotKind, kHotIndex);
        if (int32_t(item.index) == m_sel)
            DrawImageAt(draw, kImgMarkItem, box.left + kGap, box.top + kMarkDown);
        int32_t x = x0 + indent + kGap;
        if (item.hasChildren) {
            DrawImageAt(draw, item.expanded ? kImgExpanded : kImgCollapsed, x, y - kNestUp);
            x += kStep;
        }
        if (item.image) {
            draw->DrawImage(item.image, x, y - kNestUp);
            x += kStep;
        }
        draw->DrawText(x, y - kGap, item.text.c_str());
        y += m_itemHeight;
    }
}

void* CTreeList::OnListMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt || !m_shown)
        return IM_RTN_NOTHING;
    // The hover mark is cleared on each packet and set again only over a row. Outside the rows
    // nothing is redrawn.
    m_hot = -1;
    const int32_t index = ItemAtY(pkt->y);
    if (index < 0)
        return IM_RTN_NOTHING;
    m_hot = index;
    Item& item = m_items[uint32_t(index)];
    switch (pkt->code) {
    // Capture on press keeps the release coming here even if the pointer leaves.
    case MC_LDOWN: SetCapture(this); break;
    case MC_LUP: {
        SetCapture(nullptr);
        // For example, at level 1 the expander zone spans x from inner.left + 40 to inner.left +
        // 76, end excluded.
        const int32_t zone = m_inner.left + kStep * int32_t(item.level) + kColumnLeft;
        if (item.hasChildren && pkt->x >= zone && pkt->x < zone + kExpanderZone) {
            item.expanded = item.expanded ? 0 : 1;
            // Layout runs again because expanding or collapsing changes which rows are shown.
            RunLayout();
            Redraw();
        } else {
            m_sel = index;
            Redraw();
            NotifySelChanged(uint32_t(index));
        }
        break;
    }
    case MC_MOVE:
    // Moves redraw so that the hover box follows the pointer.
    case MC_LDRAG: Redraw(); break;
    default: break;
    }
    ShowArrow();
    return IM_RTN_NOTHING;
}
