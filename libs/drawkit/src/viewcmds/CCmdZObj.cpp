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
}

void* CCmdZObj::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdMouse: return OnMouse(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdZObj::OnRestore()
{
    cmdeng::ShowPrompt(RscText(kRscPickObject));
    return IM_RTN_NOTHING;
}

void* CCmdZObj::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_HAND)));
    if (!pkt)
        return IM_RTN_NOTHING;
    if (pkt->code == MC_LDOWN) {
        m_pressed = 1;
        if (IMObject* hit = cmdeng::HitUnderCursor(this))
            viewcmds::FitToEntity(viewcmds::CurrentTarget(), hit);
    } else if (pkt->code == MC_LUP && m_pressed) {
        Release();
    }
    return IM_RTN_NOTHING;
}
