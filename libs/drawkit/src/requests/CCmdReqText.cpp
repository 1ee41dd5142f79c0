/*
 * Starts and runs the text requests. The whole-line request turns on the script manager's raw
 * reading before it is built; raw reading is turned off when the text arrives and again in the
 * destructor. Both requests clear the command line before their first restore. The typed text,
 * after "$(name)" expansion, ends the request with MSG_CmdText; the right button breaks it, and
 * other mouse events go to the parent.
 */
#include "requests/CCmdReqText.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {

IMObject* StartText(bool wholeLine)
{
    if (wholeLine)
        SendSlot(hScriptMgr, MSG_ScriptSetRaw, MsgParmBool(true));
    auto* req = new CCmdReqText(wholeLine);
    // The request starts with an empty command line.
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
    // Raw reading is also turned off for a request that ends without text; the word request turns
    // it off as well, though it never turned it on.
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

void* CCmdReqText::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    // True makes Space end the word like Enter; for the line request it is false, so Space is part
    // of the text.
    case MSG_CmdSpaceIsEnter: return MsgParmBool(m_wholeLine == 0);
    }
    return CCmdReqLine::OnOther(MSGID, MPPTR);
}

void* CCmdReqText::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // Raw reading ends as soon as an answer arrives, before its variables are expanded.
    SendSlot(hScriptMgr, MSG_ScriptSetRaw, MsgParmBool(false));
    const char16_t* result = text ? text : u"";
    if (auto* expanded = static_cast<const char16_t*>(
            SendSlot(hScriptMgr, MSG_ScriptExpandVars, const_cast<char16_t*>(result))))
        result = expanded;
    return End(MSG_CmdText, const_cast<char16_t*>(result));
}

void* CCmdReqText::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (pkt && pkt->code == MC_RDOWN)
        return End(MSG_CmdBreak);
    return AskParent(MSG_CmdMouse, pkt);
}

// An empty Enter cancels the text.
void* CCmdReqText::OnCmdBreak(VOIDP)
{
    return End(MSG_CmdAbort);
}
