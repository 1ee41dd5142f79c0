/*
 * Helpers for the view commands. A target is resolved by asking the canvas for its view and the
 * view for its engine. An object's box comes from drawing it into an extents processor, and each
 * view change ends by raising the canvas's window and redrawing the canvas.
 */
#include "viewcmds/ViewTarget.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {
// The raise reason that brings a window to the front of its level.
constexpr uint32_t kRaiseToFront = 10;
}  // namespace

void WinMgrBringToFront(IWindow* window, IMObject* winMgr)
{
    // With no window manager given, the one in the global slot is used; without either, or without
    // a window, nothing is raised.
    if (!winMgr)
        winMgr = pgp[hWinMgr];
    if (!window || !winMgr)
        return;
    MSGS_WinMgrRaise raise{window, kRaiseToFront};
    winMgr->Msg(MSG_WinMgrRaiseWindow, &raise);
}

namespace viewcmds {

ViewTarget TargetOf(IMObject* canvas)
{
    ViewTarget t;
    t.canvas = canvas;
    t.view = static_cast<IMObject*>(Send(canvas, MSG_CanvasGetView));
    t.engine = static_cast<IGeoProc*>(Send(t.view, MSG_ViewGetGDraw));
    return t;
}

ViewTarget CurrentTarget()
{
    return TargetOf(static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas)));
}

bool EntityBox(IMObject* entity, GEXT3* box)
{
    ObjRef<IGeoProc> extents(MakeGExtents());
    if (!entity || !extents)
        return false;
    entity->Msg(MSG_EntDraw, extents.Get());
    const auto* rec = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr));
    // The box is read back after the entity has drawn into the processor; a missing or invalid
    // record returns false and leaves box unchanged.
    if (!rec || !rec->valid)
        return false;
    *box = GEXT3{rec->lo, rec->hi};
    return true;
}

void FinishViewChange(IMObject* canvas)
{
    if (!canvas)
        return;
    // The canvas's control window is cast to IWindow; a null result is passed on and
    // WinMgrBringToFront ignores it, so the redraw still happens.
    auto* window = dynamic_cast<IWindow*>(static_cast<IMObject*>(canvas->Msg(MSG_CtlWindow, nullptr)));
    WinMgrBringToFront(window);
    canvas->Msg(MSG_CtlDraw, nullptr);
}

bool FitToEntity(const ViewTarget& target, IMObject* entity)
{
    GEXT3 box{};
    if (!target.engine || !EntityBox(entity, &box))
        return false;
    target.engine->Msg(MSG_GPZoomBox, &box);
    FinishViewChange(target.canvas);
    return true;
}

}  // namespace viewcmds
