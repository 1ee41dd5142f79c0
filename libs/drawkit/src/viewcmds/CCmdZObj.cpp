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
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscPickObject));
    CmdMgrUpdate();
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
        MSGS_CmdEntOpHitTest q{nullptr, 1};
        // The slot names the object unreferenced; the entity clears it when it goes.
        pgp[hHitEnt] = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
        if (pgp[hHitEnt])
            viewcmds::FitToEntity(viewcmds::CurrentTarget(), pgp[hHitEnt]);
    } else if (pkt->code == MC_LUP && m_pressed) {
        Release();
    }
    return IM_RTN_NOTHING;
}
