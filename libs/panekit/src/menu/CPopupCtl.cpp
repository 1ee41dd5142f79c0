#include "menu/CPopupCtl.h"

#include "menu/CPopupKit.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

bool CPopupCtl::OpenOwnWindow(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t animation,
                              int32_t level)
{
    // The popup's drawing needs its window from the first paint on, which
    // comes while the window is laid out.
    m_popWin = MakeWindow(WT_POPUP, AsView<IControl>(pgp[hMouseWin]), x, y, width, height, false, false);
    if (!m_popWin)
        return false;
    // The popup fills its window, which takes one reference of its own.
    const CTRLLOC fill{CTRLLOC_ALL, 0, 0, 0, 0, 0};
    Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&fill));
    AddRef();
    m_popWin->DbAppend(this);
    if (animation)
        m_popWin->Msg(MSG_WinSetAnimation, MsgParm(animation));
    if (level)
        m_popWin->WinSetLevel(level);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetPopup, static_cast<IMObject*>(m_popWin));
    m_popWin->WinShow();
    m_popWin->WinRebuild();
    return true;
}

void CPopupCtl::CloseOwnWindow()
{
    IWindow* win = std::exchange(m_popWin, nullptr);
    if (!win)
        return;
    Msg(MSG_CtlDetach, nullptr);
    m_parent = nullptr;
    Msg(MSG_CtlParentChanged, nullptr);
    win->WinClose();
    Release();
}

void CPopupCtl::CloseOwnWindowAnnounced()
{
    IMObject* mgr = pgp[hWinMgr];
    if (mgr)
        mgr->Msg(MSG_WinMgrPopupShown, nullptr);
    CloseOwnWindow();
    if (mgr)
        mgr->Msg(MSG_WinMgrPopupHidden, nullptr);
}
