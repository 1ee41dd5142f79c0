/*
 * Builds and runs the drop-down menu. MakePopupMenuD constructs it and calls Open, which collects
 * and measures the entries and opens the window. Msg sends mouse, key, draw and menu-chain
 * messages to the handlers below. While a submenu is open, mouse packets go to it; otherwise a
 * left release on an entry either adopts a nested CPopupMenuD for a negative item or ends the
 * chain and runs the entry's command. Esc and a pointer off the menu ask the owner to cancel, and
 * a menu without an owner closes itself.
 */
#include "menu/CPopupMenuD.h"

#include "basekit/queue/IMsgQueue.h"
#include "menu/CPopupKit.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

// Either returns an open menu or releases the popup and returns null, so the caller never holds a
// menu without a window.
IControl* MakePopupMenuD(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu, uint32_t depth)
{
    auto* popup = new CPopupMenuD(owner, set, menu, depth);
    if (!popup->Open(x, y)) {
        popup->Release();
        return nullptr;
    }
    return popup;
}

void* CPopupMenuD::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_POPUP);
    case MSG_WinAniClosed: return OnCloseNow();
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlMenuClose: return OnClose();
    case MSG_CtlMenuCancel: return OnChildCancel();
    case MSG_CtlMenuEnd: return OnEnd();
    case MSG_CtlSetUserData: m_target = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    }
    return CControl::Msg(MSGID, MPPTR);
}

bool CPopupMenuD::Open(int32_t x, int32_t y)
{
    // The command manager's tooltip would stand over the menu.
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CtlHideTooltip, nullptr);
    IDraw* measure = CPopupKit::MeasureDraw(m_owner);
    const tagPOINT pt = CPopupKit::ToScreen(m_owner, x, y);
    // A false Collect means there are no entries, so no window is opened.
    if (!Collect(false))
        return false;
    MeasureRows(measure, true);
    // The height comes from the padded row height, for example 5 entries of 20 give 100 plus
    // kHeightPad. The accelerator column widens the menu only when some entry has accelerator
    // text.
    m_rowHeight += kRowPad;
    m_width = m_widest + kWidthPad + (m_anyAccel ? m_widestAccel + kAccelGap : 0);
    m_height = m_rowHeight * m_count + kHeightPad;
    m_x = pt.x;
    m_y = pt.y;
    // A depth of 0 opens the first-level window kind and deeper menus the nested kind.
    if (!OpenOwnWindow(m_x, m_y, m_width, m_height, m_depth == 0 ? kPopupKindFirst : kPopupKindNested, 0))
        return false;
    PushModal(this);
    return true;
}

void* CPopupMenuD::OnCloseNow()
{
    // Hold keeps this object alive while closing the window may drop its other references.
    auto self = Hold();
    CloseWindowNow();
    return IM_RTN_NOTHING;
}

void* CPopupMenuD::OnClose()
{
    // m_closing makes a second close request do nothing.
    if (m_closing)
        return IM_RTN_NOTHING;
    auto self = Hold();
    // BeginClose(false) is followed by an immediate window close, with no closing animation to
    // wait for.
    BeginClose(false);
    CloseWindowNow();
    return IM_RTN_NOTHING;
}

// Without an owner nobody would close a first-level menu: it closes itself.
void* CPopupMenuD::OnEnd()
{
    if (m_owner)
        m_owner->Msg(MSG_CtlMenuEnd, nullptr);
    else
        OnClose();
    return IM_RTN_NOTHING;
}

// The open submenu was cancelled: it goes, this menu stays, and the owner
// gets the mouse back once the submenu's window is gone.
void* CPopupMenuD::OnChildCancel()
{
    auto self = Hold();
    // Marks this menu as the owner's open one before its child is closed.
    ToOwner(MSG_CtlMenuSetOpen, static_cast<IControl*>(this));
    CloseChild();
    // The capture request is posted through the queue and only when both the queue and the window
    // manager exist; otherwise the owner does not get the capture back.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue); mq && KvWinMgr()) {
        IMObject* owner = m_owner;
        mq->MQPost(KvWinMgr(), MSG_WinMgrSetCapture, 0, owner);
    }
    return IM_RTN_NOTHING;
}

void* CPopupMenuD::OnKey(MSGP)
{
    // Only the low 16 bits are compared with KEY_ESC, and any other key answers false.
    if ((MsgU32(MPPTR) & 0xFFFF) != KEY_ESC)
        return IM_RTN_FALSE;
    auto self = Hold();
    // An owner that is a CPopupMenuD handles this cancel in OnChildCancel, which closes this menu
    // and keeps its own.
    if (m_owner)
        m_owner->Msg(MSG_CtlMenuCancel, nullptr);
    else
        OnClose();
    return IM_RTN_TRUE;
}

void* CPopupMenuD::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || m_closing || !m_popWin)
        return IM_RTN_NOTHING;
    auto self = Hold();
    CPopupKit::Arrow();
    if (m_child) {
        PassToChild(p);
        return IM_RTN_NOTHING;
    }
    // A negative code is a mouse event the menu ignores.
    const int32_t code = RowMenuCode(p->code);
    if (code < 0)
        return IM_RTN_NOTHING;
    ToOwner(MSG_CtlMenuSetOpen, static_cast<IControl*>(this));
    // Only the left edge and the heights beyond a row cancel: a pointer
    // right of the menu still picks the row at its height.
    if (p->x < m_rect.left || p->y < m_rect.top - m_rowHeight || p->y > m_rect.bottom + m_rowHeight) {
        // Leaving is handled exactly like Esc.
        OnKey(MsgParm(KEY_ESC));
        return IM_RTN_NOTHING;
    }
    const int32_t row = RowAt(p->y, m_count);
    SetHotRow(row);
    // Hovering only moves the highlight. Only a left release over a row picks it.
    if (code != MC_LUP || row < 0)
        return IM_RTN_NOTHING;
    const MENUITEM* e = m_entries[row];
    if (e->item < 0) {
        // The submenu id is the item negated in 64 bits, so item -7 opens menu 7 one level deeper,
        // placed kSubDx left of and kSubDy above the pointer.
        AdoptChild(MakePopupMenuD(this, p->x - kSubDx, p->y - kSubDy, m_set, uint32_t(-int64_t(e->item)),
                                  m_depth + 1));
        return IM_RTN_NOTHING;
    }
    // The chain is ended before the command runs.
    FindCanvas();
    OnEnd();
    RunCommand(e);
    return IM_RTN_NOTHING;
}

void* CPopupMenuD::OnDraw()
{
    // Draws all m_count rows with -1 in the place where the rectangular menu passes its middle
    // row.
    DrawRows(m_count, -1, 0, true, false);
    return IM_RTN_NOTHING;
}
