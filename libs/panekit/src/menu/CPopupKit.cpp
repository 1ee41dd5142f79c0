#include "menu/CPopupKit.h"

#include "panekit/controls/CControl.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

IUIStyleMgr* CPopupKit::Style()
{
    return GPObj<IUIStyleMgr>(hUIStyleMgr);
}

IDraw* CPopupKit::MeasureDraw(IMObject* owner)
{
    IMObject* from = owner;
    if (!from) {
        auto* list = AsView<IDbObject>(pgp[hCtlList]);
        from = list ? list->DbFirstSL() : nullptr;
    }
    auto* d = from ? static_cast<IDraw*>(from->Msg(MSG_CtlGetDraw, nullptr)) : nullptr;
    if (d && KvWinMgr())
        KvWinMgr()->Msg(MSG_WinMgrSetUIFont, d);
    return d;
}

SIZE CPopupKit::TextSize(IDraw* d, const char16_t* text)
{
    SIZE size{0, 0};
    if (d && text)
        d->DrawTextSize(text, &size);
    return size;
}

tagPOINT CPopupKit::ToScreen(IMObject* owner, int32_t x, int32_t y)
{
    tagPOINT pt{x, y};
    if (owner && KvWinMgr()) {
        MSGS_WinMgrMapPoint m{owner, &pt};
        KvWinMgr()->Msg(MSG_WinMgrClientToScreen, &m);
    }
    return pt;
}

tagPOINT CPopupKit::ToClient(IMObject* control, int32_t sx, int32_t sy)
{
    tagPOINT pt{sx, sy};
    if (control && KvWinMgr()) {
        MSGS_WinMgrMapPoint m{control, &pt};
        KvWinMgr()->Msg(MSG_WinMgrScreenToClient, &m);
    }
    return pt;
}

void CPopupKit::SetCapture(IMObject* control)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCapture, control);
}

void CPopupKit::Arrow()
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
}

void CPopupKit::Update(IWindow* window)
{
    if (window)
        window->WinUpdate();
}
