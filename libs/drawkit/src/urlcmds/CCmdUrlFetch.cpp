/*
 * Holds the fetch steps shared by the URL commands. UrlCmdRefusal decides whether a command may
 * start. OnCmdText sends the typed URL to the network service, with this command as the receiver,
 * and turns the busy cursor on. StoreReply is called by the subclass when the reply arrives; it
 * turns the cursor off, writes the bytes to the cache, or alerts the user.
 */
#include "urlcmds/CCmdUrlFetch.h"

#include "cmd/CmdSend.h"
#include "urlcmds/UrlCache.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kFetchFailedTitle[] = u"Unable to fetch file from URL";
constexpr char16_t kUrlIndent[] = u"\r\n    ";

}  // namespace

uint32_t UrlCmdRefusal(IMObject*& doc)
{
    IMObject* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    // doc is written even when it is null, which is the case that refuses the start.
    doc = static_cast<IMObject*>(Send(canvas, MSG_CtlGetDoc));
    if (!doc)
        return CMDSTART_INVALIDDOC;
    // Without the network service there is nothing to fetch with.
    if (!pgp[hWirehub])
        return CMDSTART_UNSUPPORTED;
    return 0;
}

CCmdUrlFetch::CCmdUrlFetch(IMObject* doc) : CCmd(CMDTYPE_NORMAL), m_doc(doc)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
}

void* CCmdUrlFetch::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text is fetched as an empty URL. A fresh result object means an earlier reply is
    // never reused.
    m_url.Reset(MakeStr(text ? text : u""));
    m_result.Reset(MakeData());
    MSGS_NetHTTPGet get{m_url->StrText(), this, m_result.Get(), 0};
    SendSlot(hWirehub, MSG_NetHTTPGet, &get);
    SendSlot(hWinMgr, MSG_WinMgrSetBusy, MsgParm(1));
    return IM_RTN_NOTHING;
}

std::u16string CCmdUrlFetch::StoreReply(IData* reply)
{
    // The busy cursor is turned off first, on success and failure alike.
    SendSlot(hWinMgr, MSG_WinMgrSetBusy, MsgParm(0));
    const std::u16string url(m_url ? m_url->StrText() : u"");
    std::u16string path;
    IArray* bytes = reply && reply->DataGetCode() == 0 && reply->DataGetKind() == DT_ARRAY ? reply->DataGetArray()
                                                                                              : nullptr;
    if (bytes) {
        // The size is counted in 64 bits. Element count times element size cannot overflow 32 bits
        // here.
        const uint64_t size = uint64_t(bytes->ArrayCount()) * bytes->ArrayElemSize();
        path = urlcmds::StoreInCache(url, bytes->ArrayData(), size);
    }
    if (!path.empty())
        return path;
    // With no reply at all, code 0 is passed to the service's error text.
    const uint32_t code = reply ? uint32_t(reply->DataGetCode()) : 0;
    ObjRef<IStr> why(static_cast<IStr*>(SendSlot(hWirehub, MSG_NetErrorText, MsgParm(code))));
    std::u16string text(why ? why->StrText() : u"");
    text += kUrlIndent;
    text += url;
    MakeDlgAlert(kFetchFailedTitle, text.c_str(), nullptr);
    return {};
}
