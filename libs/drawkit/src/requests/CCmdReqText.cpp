#include "requests/CCmdReqText.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {

IMObject* StartText(bool wholeLine)
{
    if (wholeLine)
        SendSlot(hScriptMgr, MSG_ScriptSetRaw, MsgParmBool(true));
    auto* req = new CCmdReqText(wholeLine);
    SendSlot(hCmdMgr, MSG_CmdMgrClearLine);
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

}  // namespace

CCmdReqText::CCmdReqText(bool wholeLine) : m_wholeLine(wholeLine ? 1 : 0)
{
    // Nothing ended yet: a text request keeps no result until it has one.
    nResultMsg = 0;
}

CCmdReqText::~CCmdReqText()
{
    SendSlot(hScriptMgr, MSG_ScriptSetRaw, MsgParmBool(false));
}

IMObject* StartCmdReqText()
{
    return StartText(false);
}

IMObject* StartCmdReqTextLine()
{
    return StartText(true);
}

void* CCmdReqText::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdText:
    case MSG_ScriptRunText: return OnText(static_cast<const char16_t*>(MPPTR));
    case MSG_CmdMouse: return OnMouse(MPPTR);
    case MSG_CmdRestore: return OnRestore(MPPTR);
    // An empty Enter cancels the text.
    case MSG_CmdBreak:
    case MSG_CmdAbort: return End(MSG_CmdAbort);
    case MSG_CmdGetWorkEnt:
    case MSG_CmdLineChanged: return AskParent(MSGID, MPPTR);
    case MSG_CmdSpaceIsEnter: return MsgParmBool(m_wholeLine == 0);
    case MSG_CmdAllowRClick:
    case MSG_CmdIsRequest: return IM_RTN_TRUE;
    case MSG_CmdIsRepeatable: return IM_RTN_FALSE;
    }
    return RequestMsg(MSGID, MPPTR);
}

void* CCmdReqText::OnText(const char16_t* text)
{
    SendSlot(hScriptMgr, MSG_ScriptSetRaw, MsgParmBool(false));
    const char16_t* result = text ? text : u"";
    if (auto* expanded = static_cast<const char16_t*>(
            SendSlot(hScriptMgr, MSG_ScriptExpandVars, const_cast<char16_t*>(result))))
        result = expanded;
    return End(MSG_CmdText, const_cast<char16_t*>(result));
}

void* CCmdReqText::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (pkt && pkt->code == MC_RDOWN)
        return End(MSG_CmdBreak);
    return AskParent(MSG_CmdMouse, pkt);
}

void* CCmdReqText::OnRestore(MSGP)
{
    AskParent(MSG_CmdRestore, MPPTR);
    SendSlot(hCmdMgr, MSG_CmdMgrKeepPrompt);
    return IM_RTN_NOTHING;
}
