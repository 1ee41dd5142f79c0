/*
 * Static helpers shared by the popups, each a thin call to a global service found through pgp or
 * GPObj. Each does nothing, or returns an empty or unmapped value, when that service, object or
 * renderer is absent. MeasureDraw picks a renderer and sets the UI font on it before texts are
 * measured. ToScreen and ToClient both go through MapPoint and differ only in the window-manager
 * message.
 */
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
        // Without an owner, the first object of the controls list lends its renderer.
        auto* list = AsView<IDbObject>(pgp[hCtlList]);
        from = list ? list->DbFirstSL() : nullptr;
    }
    auto* d = from ? static_cast<IDraw*>(from->Msg(MSG_CtlGetDraw, nullptr)) : nullptr;
    // The UI font is set here, so every TextSize call that follows measures in it.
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

tagPOINT CPopupKit::MapPoint(IMObject* obj, int32_t x, int32_t y, uint32_t msg)
{
    tagPOINT pt{x, y};
    if (obj && KvWinMgr()) {
        // The manager rewrites pt in place through the packet; without an object or manager the
        // input point comes back unchanged.
        MSGS_WinMgrMapPoint m{obj, &pt};
        KvWinMgr()->Msg(msg, &m);
    }
    return pt;
}

tagPOINT CPopupKit::ToScreen(IMObject* owner, int32_t x, int32_t y)
{
    return MapPoint(owner, x, y, MSG_WinMgrClientToScreen);
}

tagPOINT CPopupKit::ToClient(IMObject* control, int32_t sx, int32_t sy)
{
    return MapPoint(control, sx, sy, MSG_WinMgrScreenToClient);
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
