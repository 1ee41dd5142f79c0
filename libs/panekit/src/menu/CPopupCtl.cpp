#include "menu/CPopupCtl.h"

#include "menu/CPopupKit.h"
#include "panekit/window/IWindow.h"

bool CPopupCtl::OpenOwnWindow(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t animation,
                              int32_t level)
{
    AddRef();
    m_popWin = CPopupKit::OpenWindow(this, x, y, width, height, animation, level);
    if (m_popWin)
        return true;
    Release();
    return false;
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
