#include "urlcmds/CCmdBrowser.h"

#include <new>

#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/WebMsgs.h"
#include "basekit/tree/IDbMasterList.h"
#include "cmd/CmdSend.h"
#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/commands/WebCmds.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kTextRequest[] = u"$REQTEXT";
// An address this long or longer is not taken; the previous one opens.
constexpr size_t kMaxAddress = 1023;
// Where the web-browser service opens its window, and how large.
constexpr int32_t kBrowserX = 100;
constexpr int32_t kBrowserY = 100;
constexpr int32_t kBrowserWidth = 794;
constexpr int32_t kBrowserHeight = 560;

}  // namespace

std::u16string CCmdBrowser::s_lastAddress;

IMObject* StartCmdBrowser()
{
    IMObject* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    IMObject* doc = static_cast<IMObject*>(Send(canvas, MSG_CtlGetDoc));
    if (!doc)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_INVALIDDOC));
    auto* cmd = new (std::nothrow) CCmdBrowser(doc);
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

CCmdBrowser::CCmdBrowser(IMObject* document) : CCmd(CMDTYPE_NORMAL), m_doc(document)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

// No address is built in: a first run answered with nothing opens nothing.
void CCmdBrowser::Begin()
{
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    m_prompt = u"URL: [" + s_lastAddress + u"]:";
    Msg(MSG_CmdRestore, nullptr);
    CmdMgrRunCmd(kTextRequest);
}

void* CCmdBrowser::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(m_prompt.c_str());
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdBrowser::OnCmdBreak(VOIDP)
{
    const std::u16string last = s_lastAddress;
    return OnCmdText(const_cast<char16_t*>(last.c_str()));
}

void* CCmdBrowser::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const std::u16string typed = text ? text : u"";
    if (typed.size() < kMaxAddress)
        s_lastAddress = typed;
    if (s_lastAddress.empty())
        CmdMgrShowMsg(RscText(kRscNoAddress));
    else if (pgp[hWebSvc])
        OpenInBrowserService();
    else
        SendSlot(hWinMgr, MSG_WinMgrShellOpen, const_cast<char16_t*>(s_lastAddress.c_str()));
    Release();
    return IM_RTN_NOTHING;
}

// The web-browser service opens its own window; its pages run commands
// through the command manager handed to that window. Without the service the
// window manager's open judges the address (web, mail and file addresses
// only, nothing an option or a program) and hands it to the desktop's opener
// as one argument, never through a shell.
void CCmdBrowser::OpenInBrowserService()
{
    MSGS_WebOpen open{kBrowserX, kBrowserY, kBrowserWidth, kBrowserHeight, s_lastAddress.c_str(), 1};
    auto* window = static_cast<IMObject*>(SendSlot(hWebSvc, MSG_WebOpen, &open));
    Send(window, MSG_WebSetCmdMgr, pgp[hCmdMgr]);
}
