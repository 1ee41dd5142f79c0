/*
 * Creates the style-painted tree list and answers its messages on top of CTreeListBase, which
 * keeps the items, the layout and the scroll bar. These overrides reset the hot row, the tooltip
 * item and the mode flags when items are cleared or added. Deleting an item reruns the layout.
 * Drawing measures the rows, shows or hides the bar to match, and hands each shown row to the
 * style manager. Mouse messages move the hot row, capture the pointer on a left press, and select
 * or toggle the expand box on release. Tooltip messages open one tooltip for each item the pointer
 * enters.
 */
#include "controls/CTreeList2.h"

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

// The bar runs along the right edge of the parent's inner rectangle, this
// far below its top and above its bottom.
constexpr float kBarLeft = -21.0f;
constexpr float kBarTop = 4.0f;
constexpr float kBarRight = -1.0f;
constexpr float kBarBottom = -5.0f;
// Rows whose bottom would pass this far above the control's bottom are not painted.
constexpr int32_t kTree2BottomMargin = 4;
// The state passed to the style manager for the background, the border and the glyph.
constexpr uint32_t kBodyState = 4;
constexpr uint32_t kTree2OutlineColor = 0xFF000000u;
// The tooltip opens this far right of and below the pointer.
constexpr int32_t kTipRight = 12;
constexpr int32_t kTipDown = 23;

} // namespace

// Returns null without a parent or a location; the location is passed on by value.
ITreeCtl* MakeTreeList2(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CTreeList2(parent, id, *loc);
}

// Reads the id and location at the cursor through MakeFromIdLoc and builds the list with the maker
// above.
IMObject* MakeTreeList2(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeTreeList2(parent, id, loc);
    });
}

// The bar is placed by the kBar offsets relative to the parent, with kBarSize as its width.
CTreeList2::CTreeList2(IMObject* parent, uint32_t id, const CTRLLOC& loc)
    : CTreeListBase(parent, id, loc,
                    CTRLLOC{int32_t(CTRLLOC_PARENT), kBarLeft, kBarTop, kBarRight, kBarBottom, kBarSize})
{
}

void* CTreeList2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlLocate: return OnLocate2(MPPTR);
    case MSG_CtlDraw: return OnListDraw();
    case MSG_CtlMouse: return OnListMouse(MPPTR);
    case MSG_CtlTooltip: return OnListTooltip(MPPTR);
    case MSG_TreeDeleteItem: return OnDeleteItem(MPPTR);
    case MSG_TreeSetItemText: return OnSetItemText(MPPTR);
    case MSG_TreeSetCurSel: return OnSetCurSel(MPPTR);
    case MSG_TreeFindData: return OnFindData(MPPTR);
    case MSG_TreeSetItemTooltip: return OnSetItemTooltip(MPPTR);
    }
    return MSGFWDBASE(CTreeListBase, MSGID);
}

// Keeps the area so that a later draw can resize into it when the bar appears, then runs the base
// locate.
void* CTreeList2::OnLocate2(MSGP)
{
    MPARMPTR(const RECT*, area);
    if (area)
        m_area = *area;
    return OnListLocate(MPPTR);
}

// Called by the base after the items are emptied; rows go back to list mode until an added item
// has a level again.
void CTreeList2::OnItemsCleared()
{
    m_selItem = -1;
    m_tipItem = -1;
    m_hasLevels = false;
    m_hasImages = false;
}

// m_hasLevels only turns on here and off on clear, so deleting every leveled item keeps tree rows.
void CTreeList2::OnItemAdded(const Item& item)
{
    if (item.level != 0)
        m_hasLevels = true;
    if (item.image)
        m_hasImages = true;
    m_tipItem = -1;
}

// The layout runs again after a delete, so that the shown count and the
// items' expand boxes match what is left.
void* CTreeList2::OnDeleteItem(MSGP)
{
    const uint32_t index = MsgU32(MPPTR);
    if (!Valid(index))
        return IM_RTN_NOTHING;
    if (IStr* tip = m_items[index].tooltip)
        tip->Release();
    m_items.erase(m_items.begin() + index);
    RunLayout();
    // The selection is reapplied through the message so that it is clamped to the remaining items.
    Msg(MSG_TreeSetCurSel, MsgParm(uint32_t(m_sel)));
    m_tipItem = -1;
    return IM_RTN_NOTHING;
}

void* CTreeList2::OnSetItemText(MSGP)
{
    MPARMPTR(const MSGS_TreeSetItemText*, m);
    if (m && Valid(m->index))
        m_items[m->index].text = m->text ? m->text : u"";
    return IM_RTN_NOTHING;
}

void* CTreeList2::OnSetCurSel(MSGP)
{
    uint32_t index = MsgU32(MPPTR);
    // An index past the end, including -1 passed as unsigned, becomes 0; in an empty list m_sel
    // becomes 0 but the selected and hot items become -1.
    if (index >= Count())
        index = 0;
    m_sel = int32_t(index);
    // The hot row follows the selection, so it stays highlighted until the pointer moves.
    m_selItem = m_hot = Valid(index) ? int32_t(index) : -1;
    UpdateBar();
    if (Parent())
        Redraw();
    return IM_RTN_NOTHING;
}

void* CTreeList2::OnFindData(MSGP)
{
    // The parameter itself is the data value compared; the answer is the first match's layout
    // index, or -1.
    const auto data = reinterpret_cast<uintptr_t>(MPPTR);
    for (const Item& item : m_items)
        if (item.data == data)
            return MRTNVAL(int32_t(item.index));
    return MRTNVAL(-1);
}

// The list takes the text's reference whether or not the index is listed.
void* CTreeList2::OnSetItemTooltip(MSGP)
{
    MPARMPTR(const MSGS_TreeSetItemTooltip*, m);
    if (!m)
        return IM_RTN_NOTHING;
    if (!Valid(m->index)) {
        if (m->text)
            m->text->Release();
        return IM_RTN_NOTHING;
    }
    Item& item = m_items[m->index];
    // The old text is released; the new pointer is stored as given.
    if (item.tooltip)
        item.tooltip->Release();
    item.tooltip = m->text;
    return IM_RTN_NOTHING;
}

void* CTreeList2::OnListDraw()
{
    // Nothing is drawn until the control is shown and laid out.
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    IMObject* style = pgp[hUIStyleMgr];
    if (!draw || !style)
        return IM_RTN_NOTHING;
    MSGS_UIStyleBeginPaint begin{this, UIE_TREEROW};
    style->Msg(MSG_UIStyleBeginPaint, &begin);
    style->Msg(MSG_UIStylePaintBack, MsgParm(kBodyState));
    MeasureRows(draw);
    // MeasureRows has just set m_barNeeded. Showing the bar resizes the list into m_area so the
    // rows make room. Hiding it scrolls back to the top, since every row then fits.
    if (m_bar && m_barNeeded != m_barShown) {
        m_barShown = m_barNeeded;
        if (m_barShown) {
            m_bar->CtlShow(true);
            RECT area = m_area;
            Msg(MSG_CtlResize, &area);
        } else {
            m_top = 0;
            m_bar->CtlShow(false);
        }
    }
    // Rows are clipped to the control rectangle. The border and outline come after the pop, so
    // they are not clipped.
    draw->DrawClipPush();
    draw->DrawClipRect(m_rect);
    PaintRows(style, draw);
    draw->DrawClipPop();
    style->Msg(MSG_UIStylePaintBorder, MsgParm(kBodyState));
    style->Msg(MSG_UIStylePaintGlyph, MsgParm(kBodyState));
    if (m_bar && m_barShown)
        m_bar->Msg(MSG_CtlChanged, MsgParmBool(false));
    draw->DrawSetLineColor(kTree2OutlineColor);
    draw->DrawRect(m_rect);
    return IM_RTN_NOTHING;
}

void CTreeList2::PaintRows(IMObject* style, IDraw* draw)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    if (m_itemHeight <= 0)
        return;
    // When the bar is needed, rows end at its left edge; the width counts both edges, so a bar
    // from 100 to 119 takes 20.
    const int32_t barWidth = m_barNeeded && m_bar ? m_bar->CtlGetRect()->right - m_bar->CtlGetRect()->left + 1 : 0;
    RECT row{m_inner.left, m_inner.top, m_inner.right - barWidth, m_inner.top + m_itemHeight};
    // The first m_top shown items are skipped, so with m_top 3 the fourth shown item paints in the
    // first row.
    int32_t skip = m_top;
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // With the control's bottom at 200, a row ending at 200 passes 196 and stops the painting.
        if (row.bottom > m_rect.bottom - kTree2BottomMargin)
            break;
        const uint32_t hot = int32_t(item.index) == m_hot ? 1 : 0;
        MSGS_UIStyleSetElement element{UIE_TREEROW, hot, &row};
        style->Msg(MSG_UIStyleSetElement, &element);
        if (m_hasLevels) {
            MSGS_UIStylePaintTreeRow paint{0, hot, item.level, item.hasChildren, item.expanded, item.text.c_str()};
            style->Msg(MSG_UIStylePaintTreeRow, &paint);
        } else {
            // Only list rows show the selection mark, and only on items without an image.
            const uint8_t marked = !item.image && int32_t(item.index) == m_sel ? 1 : 0;
            MSGS_UIStylePaintListRow paint{0, hot, 1, item.image, marked, item.text.c_str()};
            style->Msg(MSG_UIStylePaintListRow, &paint);
        }
        style->Msg(MSG_UIStylePaint, MsgParm(hot));
        row.top += m_itemHeight;
        row.bottom += m_itemHeight;
    }
}

void* CTreeList2::OnListMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt || !m_shown)
        return IM_RTN_NOTHING;
    ShowArrow();
    // Leaving returns the highlight to the selected item and lets a tooltip open again.
    if (pkt->code == MC_LEAVE) {
        m_hot = m_selItem;
        m_tipItem = -1;
        Redraw();
        return IM_RTN_NOTHING;
    }
    const int32_t index = ItemAtY(pkt->y);
    // Outside any row the hot item stays as it was; only the tooltip item is forgotten.
    if (index < 0) {
        m_tipItem = -1;
        return IM_RTN_NOTHING;
    }
    m_hot = index;
    switch (pkt->code) {
    // The release on a row goes to OnUp, which releases the capture.
    case MC_LDOWN: SetCapture(this); break;
    case MC_LUP: OnUp(*pkt, m_items[uint32_t(index)]); break;
    case MC_RUP:
    case MC_LDBLCLK:
    case MC_RDBLCLK:
        // Right releases and double clicks are reported with the item and the mouse code, without
        // changing the selection.
        if (m_notify) {
            MSGS_TreeItemClick n{m_id, this, uint32_t(index), uint32_t(pkt->code)};
            m_notify->Msg(MSG_TreeItemClick, &n);
        }
        break;
    case MC_MOVE:
    case MC_LDRAG: Redraw(); break;
    default: break;
    }
    ShowArrow();
    return IM_RTN_NOTHING;
}

// A release on an item's expand box toggles it; anywhere else selects it.
void CTreeList2::OnUp(const MOUSEPKT& pkt, Item& item)
{
    SetCapture(nullptr);
    // Without a style manager, hit stays 0 and the release selects the item.
    uint32_t hit = 0;
    if (IMObject* style = pgp[hUIStyleMgr]) {
        MSGS_UIStyleHitExpander m{&m_rect.left, item.level, item.hasChildren, pkt.x};
        hit = MsgU32(style->Msg(MSG_UIStyleHitExpander, &m));
    }
    if (hit == kUIHitExpander) {
        // Toggling reruns the layout so the item's deeper followers are hidden or shown; the
        // selection stays and nothing is notified.
        item.expanded = item.expanded ? 0 : 1;
        RunLayout();
        Redraw();
        return;
    }
    m_sel = m_selItem = int32_t(item.index);
    Redraw();
    NotifySelChanged(item.index);
}

void* CTreeList2::OnListTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    if (!t)
        return IM_RTN_NOTHING;
    const int32_t index = ItemAtY(t->y);
    if (index < 0) {
        m_tipItem = -1;
        return IM_RTN_NOTHING;
    }
    // Moving within the same row gives nothing until m_tipItem is reset by leaving, a miss,
    // adding, deleting or clearing.
    if (index == m_tipItem)
        return IM_RTN_NOTHING;
    m_tipItem = index;
    IStr* tip = m_items[uint32_t(index)].tooltip;
    // m_tipItem is already set here, so an item without a tooltip is not asked again until that
    // reset.
    if (!tip || !Msg(MSG_CtlWindow, nullptr))
        return IM_RTN_NOTHING;
    return MakeTooltip(this, t->x + kTipRight, t->y + kTipDown, tip->StrText());
}
