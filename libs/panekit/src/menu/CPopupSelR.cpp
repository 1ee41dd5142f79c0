/*
 * Shows a list of strings stored back to back, each ending in a zero unit, with an empty string
 * closing the list. Open measures the strings, centres the rows so the hot row lies under the
 * pointer and takes the capture. Mouse movement moves the hot row, a release on a row notifies its
 * index plus one, and any key notifies 0; both then close. OnClose releases the capture and asks
 * the window to animate, and MSG_WinAniClosed then reaches OnCloseNow. Drawing marks the string
 * that equals the text set by MSG_CtlSelSetText.
 */
#include "menu/CPopupSelR.h"

#include <algorithm>

#include "menu/CPopupKit.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

IControl* MakePopupSelR(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y,
                        const char16_t* list, void* data1, void* data2)
{
    // A null notify object or list gives null. An empty list still returns a popup, with no window
    // opened.
    if (!notify || !list)
        return nullptr;
    auto* popup = new CPopupSelR(id, notify, list, data1, data2);
    popup->Open(owner, x, y);
    return popup;
}

CPopupSelR::CPopupSelR(uint32_t id, IMObject* notify, const char16_t* list, void* data1, void* data2)
    : CPopupCtl(nullptr, id), m_notifyObj(notify), m_list(list), m_data1(data1), m_data2(data2)
{
    // The constructor and the destructor both cancel the other open popups.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
}

CPopupSelR::~CPopupSelR()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
}

void* CPopupSelR::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_POPUP);
    case MSG_WinAniClosed: return OnCloseNow();
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey();
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlMenuClose: return OnClose();
    case MSG_CtlSelSetColors: return OnSetColors(MPPTR);
    case MSG_CtlSelSetText: return OnSetText(MPPTR);
    }
    return CControl::Msg(MSGID, MPPTR);
}

const char16_t* CPopupSelR::Next(const char16_t* s)
{
    // The pointer steps to the string's terminator and then one unit past it, so from the last
    // string it lands on the empty string that ends the list.
    while (*s)
        ++s;
    return s + 1;
}

void CPopupSelR::Open(IControl* owner, int32_t x, int32_t y)
{
    IDraw* measure = CPopupKit::MeasureDraw(owner);
    const tagPOINT pt = CPopupKit::ToScreen(owner, x, y);
    for (const char16_t* s = m_list; *s; s = Next(s)) {
        const SIZE size = CPopupKit::TextSize(measure, s);
        // The row height is taken only from the widest string, at kRowSpacing times its text
        // height.
        if (size.cx > m_widest) {
            m_widest = size.cx;
            m_rowHeight = int32_t(size.cy * CPopupKit::kRowSpacing);
        }
        ++m_count;
    }
    // With no strings the popup stays without a window and with m_count 0.
    if (m_count == 0)
        return;
    m_rowHeight += kRowPad;
    m_width = m_widest + kWidthPad;
    m_height = m_rowHeight * m_count + kHeightPad;
    m_x = pt.x - m_width / 2;
    m_y = pt.y - m_height / 2;
    // With an even count the middle falls between two rows: the row that
    // starts hot is moved under the pointer.
    if (m_count % 2 == 0)
        m_y -= m_rowHeight / 2;
    if (auto* mgr = AsView<IWinMgr>(KvWinMgr()))
        mgr->WinMgrFitToMonitor(&m_x, &m_y, &m_width, &m_height);
    // The hot row is worked out from the fitted height. For example, 4 rows of 20 give a height of
    // 82 and row 41/20 = 2. After the shift of 10 that row spans from 11 above the point to 9
    // below it.
    m_hot = (m_height / 2) / m_rowHeight;
    // The capture is taken only when the window has opened.
    if (OpenOwnWindow(m_x, m_y, m_width, m_height, kPopupKindNested, CPopupKit::kPopupLevel))
        CPopupKit::SetCapture(this);
}

void CPopupSelR::Notify(int32_t index)
{
    // The packet carries the index, both data pointers given at creation and this control's id.
    MSGS_CtlSelectorNotify n{index, m_data1, m_data2, DbId()};
    if (m_notifyObj)
        m_notifyObj->Msg(MSG_CtlSelectorNotify, &n);
}

void* CPopupSelR::OnCloseNow()
{
    CloseOwnWindowAnnounced();
    CPopupKit::Arrow();
    return IM_RTN_NOTHING;
}

void* CPopupSelR::OnClose()
{
    if (m_closing)
        return IM_RTN_NOTHING;
    m_closing = 1;
    // The capture is released at once, before the closing animation.
    CPopupKit::SetCapture(nullptr);
    // The window answers with MSG_WinAniClosed once its closing animation is
    // over, at once when it has none.
    if (m_popWin)
        m_popWin->Msg(MSG_WinAnimateClose, static_cast<IMObject*>(this));
    return IM_RTN_NOTHING;
}

void* CPopupSelR::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || m_closing || !m_popWin)
        return IM_RTN_NOTHING;
    CPopupKit::Arrow();
    // Only left and right releases and codes from MC_MOVE to MC_RDRAG are handled.
    if (p->code != MC_LUP && p->code != MC_RUP && (p->code < MC_MOVE || p->code > MC_RDRAG))
        return IM_RTN_NOTHING;
    // The notify object or the close may drop the last other reference.
    auto self = Hold();
    // Only the vertical position is checked. A pointer above or below closes without notifying,
    // while one beside the window still tracks the row at its height.
    if (p->y < m_rect.top || p->y > m_rect.bottom) {
        OnClose();
        return IM_RTN_NOTHING;
    }
    // For example, with 20-unit rows a pointer 45 below the top is on row 2.
    const int32_t row = m_rowHeight > 0 ? (p->y - m_rect.top) / m_rowHeight : -1;
    if (row != m_hot) {
        m_hot = row;
        OnDraw();
        CPopupKit::Update(m_popWin);
    }
    // A release in the frame's margin below the last row chooses nothing.
    if ((p->code == MC_LUP || p->code == MC_RUP) && row >= 0 && row < m_count) {
        // Rows are reported from 1, so 0 is left for the key cancel.
        Notify(row + 1);
        OnClose();
    }
    return IM_RTN_NOTHING;
}

void* CPopupSelR::OnKey()
{
    if (m_closing)
        return IM_RTN_FALSE;
    auto self = Hold();
    // Any key cancels, whatever its code.
    Notify(0);
    OnClose();
    return IM_RTN_FALSE;
}

void* CPopupSelR::OnDraw()
{
    IUIStyleMgr* style = CPopupKit::Style();
    if (!m_shown || !m_laidOut || !style || !m_popWin)
        return IM_RTN_NOTHING;
    // The inset returned by the style manager narrows every row's rectangle.
    const int32_t inset = style->UIStyleBeginPaint(this, 1);
    style->UIStylePaintBack(4);
    if (auto* d = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr)))
        d->Msg(MSG_DrawSaveRect, &m_rect);
    int32_t row = 0;
    for (const char16_t* s = m_list; *s; s = Next(s), ++row) {
        const uint32_t state = row == m_hot ? 1 : 0;
        RECT r{m_rect.left + inset, m_rect.top + row * m_rowHeight, m_rect.right - inset,
               m_rect.top + (row + 1) * m_rowHeight};
        MSGS_UIStyleSetElement el{1, state, &r};
        style->Msg(MSG_UIStyleSetElement, &el);
        MSGS_SvcWCmpI same{s, m_line};
        IMObject* svc = pgp[hServices];
        // An empty text line marks no row. Otherwise a row whose string equals the line, compared
        // through the services object, gets the icon.
        if (m_line[0] && svc && MsgI32(svc->Msg(MSG_SvcWCmpI, &same)) == 0)
            style->UIStylePaintIcon(state);
        else
            style->UIStylePaintImage(state, nullptr, 0);
        style->UIStylePaintText(state, s, 0);
        style->UIStylePaint(state);
    }
    style->UIStylePaintBorder(4);
    style->UIStylePaintGlyph(4);
    return IM_RTN_NOTHING;
}

void* CPopupSelR::OnSetColors(MSGP)
{
    MPARMPTR(const MSGS_CtlSelSetColors*, c);
    if (c) {
        m_back = c->background;
        m_text = c->text;
    }
    return IM_RTN_NOTHING;
}

void* CPopupSelR::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    size_t n = 0;
    // At most kTextLine - 1 units are copied and the line is always terminated. A null text clears
    // it.
    if (text)
        for (; n + 1 < kTextLine && text[n]; ++n)
            m_line[n] = text[n];
    m_line[n] = 0;
    // The marked row is redrawn at once.
    OnDraw();
    return IM_RTN_NOTHING;
}
