#include "urlcmds/CCmdURLOpen.h"

#include "cmd/CmdSend.h"
#include "urlcmds/UrlCmdStarts.h"

using cmdeng::SendSlot;

IMObject* StartCmdURLOpen()
{
    return StartUrlCmd<CCmdURLOpen>(u"$REQTEXTLINE");
}

void RegisterUrlCmds(ICmdMgr* mgr)
{
    mgr->CmdMgrRegister(u"URLOPEN", &StartCmdURLOpen);
    mgr->CmdMgrRegister(u"URLCATALOG", &StartCmdURLOpen);
    mgr->CmdMgrRegister(u"URLPART", &StartCmdURLPart);
}

CCmdURLOpen::CCmdURLOpen(IMObject* doc) : CCmdUrlFetch(doc)
{
    OnRestore();
}

void* CCmdURLOpen::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdText: return OnFetch(MPPTR);
    case MSG_NetReply: return OnReply(MPPTR);
    case MSG_CmdBreak: return Msg(MSG_CmdAbort, nullptr);
    case MSG_CmdDrawCsr: return IM_RTN_NOTHING;
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdURLOpen::OnRestore()
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscUrlPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdURLOpen::OnReply(MSGP)
{
    const std::u16string path = StoreReply(static_cast<IData*>(MPPTR));
    if (!path.empty()) {
        MSGS_DMgrLoadDoc load{path.c_str(), nullptr, 1};
        SendSlot(hDocMgr, MSG_DMgrLoadDoc, &load);
    }
    Release();
    return IM_RTN_NOTHING;
}
