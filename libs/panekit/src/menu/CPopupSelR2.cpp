/*
 * Runs a list popup that is filled item by item. The constructor records the screen point and a
 * measuring draw, and each MSG_CtlSelAddItem copies an item and widens the measurements.
 * MSG_CtlShow then opens the window and takes the capture. Item 0 is painted as a caption with a
 * close button, and the rows below it show items 1 onward. Dragging the caption moves the window.
 * A release on an item row notifies that row's index, text and data and closes, while a key, the
 * close button or a pointer outside the window closes without notice. Each row can show its own
 * tooltip.
 */
#include "menu/CPopupSelR2.h"

#include <algorithm>

#include "menu/CPopupKit.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// The caption shows its close button.
constexpr uint32_t kCaptionButtonClose = 1;

} // namespace

IControl* MakePopupSelR2(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y)
{
    // No window exists until MSG_CtlShow arrives.
    return new CPopupSelR2(id, notify, owner, x, y);
}

CPopupSelR2::CPopupSelR2(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y)
    : CPopupCtl(nullptr, id), m_notifyObj(notify)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    // Without an owner the window whose menu bar last saw the mouse measures.
    m_measure = CPopupKit::MeasureDraw(owner ? static_cast<IMObject*>(owner) : pgp[hMenuBarWin]);
    // The point is turned into screen coordinates now and only adjusted when the list is shown.
    const tagPOINT pt = CPopupKit::ToScreen(owner, x, y);
    m_x = pt.x;
    m_y = pt.y;
}

CPopupSelR2::~CPopupSelR2()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
}

void* CPopupSelR2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_POPUP);
    case MSG_WinAniClosed: CloseNow(); return IM_RTN_NOTHING;
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey();
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlShow: return OnShowList();
    case MSG_CtlMenuClose: OnKey(); return IM_RTN_NOTHING;
    case MSG_CtlTooltip: return OnTooltipAt(MPPTR);
    case MSG_CtlSelAddItem: return OnAddItem(MPPTR);
    }
    return CControl::Msg(MSGID, MPPTR);
}

void* CPopupSelR2::OnAddItem(MSGP)
{
    MPARMPTR(const MSGS_CtlSelAddItem*, item);
    if (!item)
        return IM_RTN_NOTHING;
    // The item struct is copied, but not the strings or images its pointers name, so these must
    // stay valid for the popup's life.
    m_items.push_back(*item);
    const SIZE size = CPopupKit::TextSize(m_measure, item->text);
    m_widest = std::max(m_widest, int32_t(size.cx));
    // The last item's text height is kept here and raised to kMinTextHeight when the list is
    // shown.
    m_rowHeight = size.cy;
    if (item->image)
        m_anyImage = true;
    return IM_RTN_NOTHING;
}

void* CPopupSelR2::OnShowList()
{
    // The list is shown only once and only with at least one item.
    if (m_popWin || m_items.empty())
        return IM_RTN_NOTHING;
    m_rowHeight = std::max(m_rowHeight, kMinTextHeight) + kRowPad;
    m_width = m_widest + kWidthPad + (m_anyImage ? kImageWidth : 0);
    m_count = int32_t(m_items.size());
    int32_t height = m_rowHeight * m_count + kHeightPad;
    // The caption row lies on the point.
    m_x -= m_width / 2;
    // Half a padded row above the point puts the caption row, row 0, on it.
    m_y -= m_rowHeight / 2;
    if (auto* mgr = AsView<IWinMgr>(KvWinMgr()))
        mgr->WinMgrFitToMonitor(&m_x, &m_y, &m_width, &height);
    if (!OpenOwnWindow(m_x, m_y, m_width, height, 0, CPopupKit::kPopupLevel))
        return IM_RTN_NOTHING;
    // Row 0 starts hot.
    m_hot = 0;
    CPopupKit::SetCapture(this);
    return IM_RTN_NOTHING;
}

// Closes the window at once; the caller's reference keeps the popup.
void CPopupSelR2::CloseNow()
{
    CloseOwnWindowAnnounced();
    CPopupKit::Arrow();
}

void* CPopupSelR2::OnKey()
{
    // A second call does nothing. Every key is answered true.
    if (m_closing)
        return IM_RTN_TRUE;
    auto self = Hold();
    m_closing = 1;
    CPopupKit::SetCapture(nullptr);
    CloseNow();
    return IM_RTN_TRUE;
}

void* CPopupSelR2::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    IUIStyleMgr* style = CPopupKit::Style();
    if (!p || m_closing || !m_popWin)
        return IM_RTN_NOTHING;
    auto self = Hold();
    CPopupKit::Arrow();
    const tagPOINT pt{p->x, p->y};
    int32_t hit = 0;
    // Without a style manager the hit stays 0, and the caption neither drags nor closes.
    if (style) {
        MSGS_UIStyleCaptionHit h{this, kCtlElement, &m_rect, &pt, kCaptionButtonClose};
        hit = MsgI32(style->Msg(MSG_UIStyleCaptionHitTest, &h));
    }
    // A drag of the caption goes on until its release.
    if (m_dragging) {
        DoWinDrag(p);
        return IM_RTN_NOTHING;
    }
    // The caption drags the window from the press on; the close button
    // closes on its release.
    if (p->code == MC_LDOWN && hit == UIHIT_CAPTION) {
        DoWinDrag(p);
        return IM_RTN_NOTHING;
    }
    if (p->code == MC_LUP && (hit == UIHIT_CLOSE || hit == UIHIT_CAPTION)) {
        // A release on the caption itself does nothing.
        if (hit == UIHIT_CLOSE)
            OnKey();
        return IM_RTN_NOTHING;
    }
    if (p->code != MC_LUP && p->code != MC_RUP && (p->code < MC_MOVE || p->code > MC_RDRAG))
        return IM_RTN_NOTHING;
    MSGS_SvcPtInRect inside{pt.x, pt.y, &m_rect};
    IMObject* svc = pgp[hServices];
    // Without the services object no inside test is made.
    if (svc && !MsgBool(svc->Msg(MSG_SvcPtInRect, &inside))) {
        OnKey();
        return IM_RTN_NOTHING;
    }
    // The row is counted from kHitTop below the top, and any row outside 0 to m_count becomes 0,
    // the caption. Row m_count, just below the last item, is kept.
    int32_t row = m_rowHeight > 0 ? (pt.y - m_rect.top - kHitTop) / m_rowHeight : 0;
    if (row > m_count || row < 0)
        row = 0;
    if (row != m_hot) {
        m_hot = row;
        // The change is announced through Msg rather than by drawing directly.
        Msg(MSG_CtlChanged, MsgParmBool(true));
    }
    // A release on the caption, row 0, does not close.
    if ((p->code == MC_LUP || p->code == MC_RUP) && row >= 1) {
        // The row just below the last item has none and only closes.
        if (row < m_count && m_notifyObj) {
            const MSGS_CtlSelAddItem& item = m_items[size_t(row)];
            // The notification carries the row, which is also the item index, along with the
            // item's text and data.
            MSGS_CtlSelectorNotify n{row, const_cast<char16_t*>(item.text), item.data, DbId()};
            m_notifyObj->Msg(MSG_CtlSelectorNotify, &n);
        }
        OnKey();
    }
    return IM_RTN_NOTHING;
}

void* CPopupSelR2::OnDraw()
{
    IUIStyleMgr* style = CPopupKit::Style();
    if (!m_shown || !m_laidOut || !style || !m_popWin || m_items.empty())
        return IM_RTN_NOTHING;
    style->UIStylePaintCtlBack(this, &m_rect, kCtlElement);
    // Rows are placed from kRowsTop below the top. Row 1 starts one row height down, leaving row
    // 0's slot for the caption.
    const int32_t top = m_rect.top + kRowsTop;
    MSGS_UIStylePaintCaption caption{this, m_items[0].text, kCaptionButtonClose};
    style->Msg(MSG_UIStylePaintCaption, &caption);
    for (int32_t row = 1; row < int32_t(m_items.size()); ++row) {
        const uint32_t state = row == m_hot ? 1 : 0;
        RECT r{m_rect.left, top + row * m_rowHeight, m_rect.right, top + (row + 1) * m_rowHeight};
        MSGS_UIStyleSetElement el{1, state, &r};
        style->Msg(MSG_UIStyleSetElement, &el);
        // The image column is painted only when some item has an image, matching the kImageWidth
        // added to the width.
        if (m_anyImage)
            style->UIStylePaintImage(state, m_items[size_t(row)].image, 0);
        style->UIStylePaintText(state, m_items[size_t(row)].text, 0);
        style->UIStylePaint(state);
    }
    style->UIStylePaintCtlFrame(this, &m_rect, kCtlElement);
    return IM_RTN_NOTHING;
}

void* CPopupSelR2::OnTooltipAt(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    if (!t || m_rowHeight <= 0)
        return IM_RTN_NOTHING;
    // Rows are counted from kHitTop as in OnMouse, and an out-of-range row falls back to row 0,
    // the caption item.
    int32_t row = (t->y - kHitTop) / m_rowHeight;
    if (row < 0 || row >= int32_t(m_items.size()))
        row = 0;
    // m_tipRow keeps the same tooltip from being made again while the pointer stays on one row.
    if (row == m_tipRow)
        return IM_RTN_NOTHING;
    m_tipRow = row;
    const char16_t* tip = m_items.empty() ? nullptr : m_items[size_t(row)].tooltip;
    // A missing or empty tooltip shows nothing, but that row is still recorded.
    if (tip && tip[0] && m_popWin)
        MakeTooltip(m_popWin, t->x + kTipDx, t->y + kTipDy, tip);
    return IM_RTN_NOTHING;
}
