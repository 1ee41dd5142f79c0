/*
 * Builds and runs the rectangular menu and its continue flavour. Both factories go through
 * MakeRect, which releases the popup when Open fails. Open sizes the window for one row more than
 * there are entries, the middle row, centres it on the pointer, fits it to the monitor and takes
 * the capture. OnMouse tracks the row under the pointer and hands a left release to Choose. Choose
 * maps rows past the middle back to entries and opens a nested CPopupMenuR of the same flavour,
 * runs an entry or ends the chain. OnClose asks the window to animate, and MSG_WinAniClosed then
 * comes back to OnCloseNow.
 */
#include "menu/CPopupMenuR.h"

#include <cstdlib>

#include "menu/CPopupKit.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// continueFlavour is passed on to every submenu through OpenSubmenu, so a whole chain shares one
// flavour.
IControl* MakeRect(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu, uint32_t depth,
                   bool continueFlavour)
{
    auto* popup = new CPopupMenuR(owner, set, menu, depth, continueFlavour);
    if (!popup->Open(x, y)) {
        popup->Release();
        return nullptr;
    }
    return popup;
}

} // namespace

IControl* MakePopupMenuR(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu, uint32_t depth)
{
    return MakeRect(owner, x, y, set, menu, depth, false);
}

IControl* MakePopupMenuRC(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu, uint32_t depth)
{
    return MakeRect(owner, x, y, set, menu, depth, true);
}

CPopupMenuR::CPopupMenuR(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth, bool continueFlavour)
    : CPopupMenu(owner, set, menu, depth), m_continue(continueFlavour)
{
}

CPopupMenuR::~CPopupMenuR()
{
    // The capture is dropped only if this menu still holds it. The owner is told of the close only
    // when no close has begun, which is why a failed Open sets m_closing before the popup is
    // released.
    IMObject* mgr = pgp[hWinMgr];
    if (mgr && mgr->Msg(MSG_WinMgrGetCapture, nullptr) == static_cast<IMObject*>(this))
        mgr->Msg(MSG_WinMgrSetCapture, nullptr);
    if (!m_closing)
        ToOwner(MSG_CtlMenuClose);
}

void* CPopupMenuR::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_POPUP);
    case MSG_WinAniClosed: return OnCloseNow();
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnEscKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlMenuClose: return OnClose();
    case MSG_CtlMenuCancel: return PassUpOrClose(MSG_CtlMenuChildCancel);
    case MSG_CtlMenuEnd: return PassUpOrClose(MSG_CtlMenuEnd);
    case MSG_CtlMenuChildCancel: return OnChildCancel();
    case MSG_CtlSetUserData: m_target = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    }
    return CControl::Msg(MSGID, MPPTR);
}

bool CPopupMenuR::Open(int32_t x, int32_t y)
{
    // Any other open popup is cancelled before this one is measured.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    IDraw* measure = CPopupKit::MeasureDraw(m_owner);
    tagPOINT pt = CPopupKit::ToScreen(m_owner, x, y);
    if (!Collect(false)) {
        m_closing = 1;   // never open: nothing to tell the owner
        return false;
    }
    MeasureRows(measure, false);
    // The pointer starts on the middle row; with an even number of rows the
    // middle lies on a row's edge, so the menu moves down by half a row.
    m_mid = m_count / 2;
    m_hot = m_mid;
    const int32_t rows = m_count + 1;
    if (rows % 2 == 0)
        pt.y += m_rowHeight / 2;
    m_rowHeight += kRowPad;
    m_width = m_widest + kWidthPad;
    m_height = m_rowHeight * rows + kHeightPad;
    m_x = pt.x - m_width / 2;
    m_y = pt.y - m_height / 2;
    // Fitting to the monitor may move the window, so the middle row is then no longer under the
    // pointer.
    if (auto* mgr = AsView<IWinMgr>(KvWinMgr()))
        mgr->WinMgrFitToMonitor(&m_x, &m_y, &m_width, &m_height);
    if (!OpenOwnWindow(m_x, m_y, m_width, m_height, kPopupKindNested, CPopupKit::kPopupLevel)) {
        m_closing = 1;
        return false;
    }
    CPopupKit::SetCapture(this);
    PushModal(this);
    return true;
}

void* CPopupMenuR::OnCloseNow()
{
    auto self = Hold();
    // Setting m_closing first makes later mouse packets and the destructor skip their work.
    m_closing = 1;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    CloseOwnWindowAnnounced();
    return IM_RTN_NOTHING;
}

void* CPopupMenuR::OnClose()
{
    if (m_closing)
        return IM_RTN_NOTHING;
    auto self = Hold();
    // BeginClose(true) starts the close. The window is only removed when MSG_WinAniClosed reaches
    // OnCloseNow.
    BeginClose(true);
    // The window answers with MSG_WinAniClosed when its animation is over,
    // at once when it has none.
    if (m_popWin)
        m_popWin->Msg(MSG_WinAnimateClose, static_cast<IMObject*>(this));
    return IM_RTN_NOTHING;
}

void* CPopupMenuR::OnChildCancel()
{
    auto self = Hold();
    ToOwner(MSG_CtlMenuSetOpen, static_cast<IControl*>(this));
    CloseChild();
    return IM_RTN_NOTHING;
}

void* CPopupMenuR::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || m_closing || !m_popWin)
        return IM_RTN_NOTHING;
    auto self = Hold();
    // With a submenu open, every packet goes to it.
    if (m_child) {
        PassToChild(p);
        return IM_RTN_NOTHING;
    }
    CPopupKit::Arrow();
    const int32_t code = RowMenuCode(p->code);
    if (code < 0)
        return IM_RTN_NOTHING;
    ToOwner(MSG_CtlMenuSetOpen, static_cast<IControl*>(this));
    // A nested menu goes as soon as the pointer leaves it; a first-level
    // one picks the row at the pointer's height wherever it is.
    if (!InsideRect(p) && m_depth > 0) {
        PassUpOrClose(MSG_CtlMenuChildCancel);
        return IM_RTN_NOTHING;
    }
    // The capture is taken again on every packet that reaches here.
    CPopupKit::SetCapture(this);
    const int32_t row = RowAt(p->y, Rows());
    // A left release outside every row cancels this menu in its owner. Movement outside the rows
    // does nothing.
    if (row < 0) {
        if (code == MC_LUP)
            PassUpOrClose(MSG_CtlMenuChildCancel);
        return IM_RTN_NOTHING;
    }
    SetHotRow(row);
    if (code == MC_LUP)
        Choose(p, row);
    return IM_RTN_NOTHING;
}

void CPopupMenuR::Choose(const MOUSEPKT* p, int32_t row)
{
    if (row == m_mid) {
        // The middle row's target is the absolute value of the first entry's item. For example,
        // item -3 in menu 5 opens menu 3, while 0 or this menu's own id ends the chain instead.
        const int32_t m = int32_t(std::abs(int64_t(m_entries[0]->item)));
        if (m != 0 && uint32_t(m) != m_menu) {
            OpenSubmenu(m, p);
            return;
        }
        FindCanvas();
        // This goes through Msg, so ending the chain passes up to the owner or closes this menu.
        // Only the plain flavour then ends the current statement.
        Msg(MSG_CtlMenuEnd, nullptr);
        if (!m_continue)
            EndStatement();
        return;
    }
    // Rows below the middle are one past their entry: with m_mid 2, row 1 is entry 1 and row 3 is
    // entry 2.
    const MENUITEM* e = m_entries[row > m_mid ? row - 1 : row];
    if (e->item < 0) {
        // The item is negated in 64 bits to get the submenu id.
        OpenSubmenu(int32_t(-int64_t(e->item)), p);
        return;
    }
    RunEntry(e);
}

void CPopupMenuR::OpenSubmenu(int32_t menu, const MOUSEPKT* p)
{
    // The owner is told which menu was chosen before the submenu is created.
    ToOwner(MSG_DocMenuChosen, MsgParm(uint32_t(menu)));
    AdoptChild(MakeRect(this, p->x - kSubDx, p->y - kSubDy, m_set, uint32_t(menu), m_depth + 1, m_continue));
}

void* CPopupMenuR::OnDraw()
{
    // The middle row's text is kContinueText for the continue flavour and kReturnText otherwise.
    DrawRows(Rows(), m_mid, m_continue ? kContinueText : kReturnText, false, true);
    return IM_RTN_NOTHING;
}
