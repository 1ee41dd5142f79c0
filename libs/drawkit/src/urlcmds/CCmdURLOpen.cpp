/*
 * URLOPEN and URLCATALOG both start CCmdURLOpen with a single-line text request; URLPART has its
 * own start. The command prompts for an address. When the network reply arrives, it stores the
 * reply, loads the returned path as a document if there is one, and ends.
 */
#include "urlcmds/CCmdURLOpen.h"

#include "cmd/CmdSend.h"
#include "urlcmds/UrlCmdStarts.h"

using cmdeng::SendSlot;

IMObject* StartCmdURLOpen()
{
    return StartUrlCmd<CCmdURLOpen>(u"$REQTEXTLINE");
}

void RegisterUrlCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"URLOPEN", &StartCmdURLOpen, false},
        {2, u"URLCATALOG", &StartCmdURLOpen, false},
        {3, u"URLPART", &StartCmdURLPart, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows);
}

CCmdURLOpen::CCmdURLOpen(IMObject* doc) : CCmdUrlFetch(doc)
{
    OnCmdRestore(nullptr);
}

void* CCmdURLOpen::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NetReply: return OnReply(MPPTR);
    }
    return CCmdUrlFetch::OnOther(MSGID, MPPTR);
}

void* CCmdURLOpen::OnCmdRestore(VOIDP)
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
    // Released whether or not a path came back, so a reply that stores nothing also ends the
    // command.
    Release();
    return IM_RTN_NOTHING;
}
