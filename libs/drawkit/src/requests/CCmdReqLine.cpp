/*
 * A script's MSG_ScriptRunText takes the typed-text path before the base dispatch, and the other
 * three handlers defer to the parent or answer true.
 */
#include "requests/CCmdReqLine.h"

void* CCmdReqLine::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ScriptRunText: return OnCmdText(MPPTR);
    }
    return CCmdReq::OnOther(MSGID, MPPTR);
}

void* CCmdReqLine::OnCmdRestore(MSGP)
{
    return RestoreKeepingPrompt(MPPTR);
}

void* CCmdReqLine::OnCmdLineChanged(MSGP)
{
    return AskParent(MSG_CmdLineChanged, MPPTR);
}

void* CCmdReqLine::OnCmdAllowRClick(VOIDP)
{
    return IM_RTN_TRUE;
}
