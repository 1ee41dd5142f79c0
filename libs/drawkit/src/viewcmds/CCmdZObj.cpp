/*
 * ZOBJ is a transparent, repeatable command. Each mouse packet sets the hand cursor, and a left
 * press fits the current view to the object under the cursor. The left release after that press
 * ends the command.
 */
#include "viewcmds/CCmdZObj.h"

#include "cmd/CmdSend.h"
#include "viewcmds/ViewCmdStarts.h"
#include "viewcmds/ViewTarget.h"

using cmdeng::SendSlot;

IMObject* StartCmdZObj()
{
    return new CCmdZObj();
}

CCmdZObj::CCmdZObj() : CCmd(CMDTYPE_TRANSPARENT)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void* CCmdZObj::OnCmdRestore(VOIDP)
{
    cmdeng::ShowPrompt(RscText(kRscPickObject));
    return IM_RTN_NOTHING;
}

void* CCmdZObj::OnCmdMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_HAND)));
    if (!pkt)
        return IM_RTN_NOTHING;
    if (pkt->code == MC_LDOWN) {
        // Set before the hit test, so a release ends the command even when the press hit nothing.
        m_pressed = 1;
        if (IMObject* hit = cmdeng::HitUnderCursor(this))
            viewcmds::FitToEntity(viewcmds::CurrentTarget(), hit);
    } else if (pkt->code == MC_LUP && m_pressed) {
        Release();
    }
    return IM_RTN_NOTHING;
}
