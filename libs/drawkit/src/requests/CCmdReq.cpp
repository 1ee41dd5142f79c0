#include "requests/CCmdReq.h"

#include "cmd/CmdSend.h"

CCmdReq::CCmdReq(bool continuesScript) : CCmd(CMDTYPE_REQUEST), m_continuesScript(continuesScript)
{
    fRepeatable = 0;
}

CCmdReq::~CCmdReq()
{
    if (m_continuesScript)
        cmdeng::SendSlot(hScriptMgr, MSG_ScriptContinue);
    if (m_csrDoc)
        m_csrDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
}

void* CCmdReq::End(uint32_t msg, void* parm)
{
    nResultMsg = msg;
    pResult = parm;
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdReq::RestoreParent()
{
    return cmdeng::Send(hParent, MSG_CmdRestore);
}

void* CCmdReq::AskParent(uint32_t id, void* parm)
{
    return cmdeng::Send(hParent, id, parm);
}
