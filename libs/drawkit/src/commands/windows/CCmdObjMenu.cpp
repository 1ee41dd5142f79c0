/*
 * Opens the "Select action:" popup of a drawing object. If an object is already active,
 * StartCmdObjMenu opens its popup at once and returns CMDSTART_DONE as a marker, so no command
 * stays running. Otherwise it leaves a CCmdObjMenu command running. On a left press that command
 * selects the entity under the cursor through its own MSG_CmdSelActiveObj. On the left release it
 * opens the active object's popup and ends. PlaceOfMenu and OpenMenuOf are shared by both paths;
 * they send the object a right-press packet placed where the popup should appear.
 */
#include "commands/windows/CCmdObjMenu.h"

#include <new>

#include "basekit/protocol/EntMsgs.h"
#include "cmd/CmdSend.h"
#include "drawkit/entity/IEntity.h"
#include "panekit/window/IWinMgr.h"

using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscPickPrompt = 441;
constexpr uint32_t kPickCursor = 10;

// Where the object's popup opens: the packet's place, else (the window of
// the last press has closed since, as the popup a choice was made in does)
// the pointer's place on the current canvas.
MOUSEPKT PlaceOfMenu(uint32_t packetMsg)
{
    // SendSlot may answer null; the default packet then names no window or control, so the canvas
    // branch below decides the place.
    const auto* pkt = static_cast<const MOUSEPKT*>(SendSlot(hWinMgr, packetMsg));
    MOUSEPKT place = pkt ? *pkt : MOUSEPKT{};
    if (place.window || place.control)
        return place;
    // Without a current canvas the packet is returned as it stands, even if every field is zero.
    auto* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    if (!canvas)
        return place;
    // The window manager is asked for the pointer's place on the canvas, starting from the
    // packet's coordinates; its answer replaces x and y.
    tagPOINT at{place.x, place.y};
    MSGS_WinMgrMousePos where{canvas, &at};
    SendSlot(hWinMgr, MSG_WinMgrGetMousePos, &where);
    place.control = canvas;
    place.x = at.x;
    place.y = at.y;
    return place;
}

// The object's popup opens as for a right press.
void OpenMenuOf(IMObject* object, uint32_t packetMsg)
{
    MOUSEPKT copy = PlaceOfMenu(packetMsg);
    // The code is forced to a right press whatever the packet held, such as a left release, so the
    // entity treats it as a right click.
    copy.code = MC_RDOWN;
    object->Msg(MSG_EntRightClick, &copy);
}

}  // namespace

IMObject* StartCmdObjMenu()
{
    // This path uses the packet of the last press, while the running command's release uses the
    // current packet.
    if (IMObject* active = pgp[hActiveObj]) {
        OpenMenuOf(active, MSG_WinMgrGetDownMousePkt);
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    }
    // A failed allocation is reported as done, so the caller gets no command object to run.
    auto* cmd = new (std::nothrow) CCmdObjMenu();
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    return cmd;
}

CCmdObjMenu::CCmdObjMenu() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 0;
    fCmdIdsOnly = 1;
}

void* CCmdObjMenu::OnCmdRestore(VOIDP)
{
    cmdeng::ShowPrompt(RscText(kRscPickPrompt));
    return IM_RTN_NOTHING;
}

void* CCmdObjMenu::OnCmdMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kPickCursor));
    if (!pkt)
        return IM_RTN_NOTHING;
    switch (pkt->code) {
    case MC_LDOWN:
        // A press only selects; the popup waits for the release so it opens on the object that was
        // just made active.
        if (IMObject* ent = cmdeng::HitUnderCursor(this))
            Msg(MSG_CmdSelActiveObj, ent);
        return IM_RTN_NOTHING;
    case MC_LUP:
        // If the press hit nothing and no object is active, the release just ends the command.
        if (IMObject* active = pgp[hActiveObj])
            OpenMenuOf(active, MSG_WinMgrGetMousePkt);
        Release();
        return IM_RTN_NOTHING;
    // A right press cancels without opening any popup.
    case MC_RDOWN: Release(); return IM_RTN_NOTHING;
    }
    return IM_RTN_NOTHING;
}
