#include "urlcmds/CCmdURLOpen.h"

#include "cmd/CmdSend.h"
#include "urlcmds/UrlCache.h"
#include "urlcmds/UrlCmdStarts.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kFetchFailedTitle[] = u"Unable to fetch file from URL";
constexpr char16_t kUrlIndent[] = u"\r\n    ";

IMObject* Status(uint32_t s) { return static_cast<IMObject*>(MRTNVAL(s)); }

}  // namespace

IMObject* StartCmdURLOpen()
{
    IMObject* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    auto* doc = static_cast<IMObject*>(Send(canvas, MSG_CtlGetDoc));
    if (!doc)
        return Status(CMDSTART_INVALIDDOC);
    // Without the network service there is nothing to fetch with.
    if (!pgp[hWirehub])
        return Status(CMDSTART_UNSUPPORTED);
    auto* cmd = new CCmdURLOpen(doc);
    CmdMgrRunCmd(u"$REQTEXTLINE");
    return cmd;
}

void RegisterUrlCmds(ICmdMgr* mgr)
{
    mgr->CmdMgrRegister(u"URLOPEN", &StartCmdURLOpen);
    mgr->CmdMgrRegister(u"URLCATALOG", &StartCmdURLOpen);
}

CCmdURLOpen::CCmdURLOpen(IMObject* doc) : CCmd(CMDTYPE_NORMAL), m_doc(doc)
{
    fRepeatable = 1;
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    OnRestore();
}

void* CCmdURLOpen::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdText: return OnText(MPPTR);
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

void* CCmdURLOpen::OnText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    m_url.Reset(MakeStr(text ? text : u""));
    m_result.Reset(MakeData());
    MSGS_NetHTTPGet get{m_url->StrText(), this, m_result.Get(), 0};
    SendSlot(hWirehub, MSG_NetHTTPGet, &get);
    SendSlot(hWinMgr, MSG_WinMgrSetBusy, MsgParm(1));
    return IM_RTN_NOTHING;
}

void* CCmdURLOpen::OnReply(MSGP)
{
    auto* reply = static_cast<IData*>(MPPTR);
    SendSlot(hWinMgr, MSG_WinMgrSetBusy, MsgParm(0));
    const std::u16string url(m_url ? m_url->StrText() : u"");
    std::u16string path;
    IArray* bytes = reply && reply->DataGetCode() == 0 && reply->DataGetKind() == DT_ARRAY ? reply->DataGetArray()
                                                                                              : nullptr;
    if (bytes) {
        const uint64_t size = uint64_t(bytes->ArrayCount()) * bytes->ArrayElemSize();
        path = urlcmds::StoreInCache(url, bytes->ArrayData(), size);
    }
    if (path.empty()) {
        const uint32_t code = reply ? uint32_t(reply->DataGetCode()) : 0;
        ObjRef<IStr> why(static_cast<IStr*>(SendSlot(hWirehub, MSG_NetErrorText, MsgParm(code))));
        std::u16string text(why ? why->StrText() : u"");
        text += kUrlIndent;
        text += url;
        MakeDlgAlert(kFetchFailedTitle, text.c_str(), nullptr);
        Release();
        return IM_RTN_NOTHING;
    }
    MSGS_DMgrLoadDoc load{path.c_str(), nullptr, 1};
    SendSlot(hDocMgr, MSG_DMgrLoadDoc, &load);
    Release();
    return IM_RTN_NOTHING;
}
