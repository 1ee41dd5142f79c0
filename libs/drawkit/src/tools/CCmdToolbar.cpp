/*
 * Runs OPENTOOLBAR. The start function makes the command and queues a text request; the typed name
 * reaches OnCmdText, which asks the tools manager to open that toolbar. On success the command
 * releases itself; otherwise it sends itself a command error quoting the name.
 */
#include "tools/CCmdToolbar.h"

#include <string>

#include "cmd/CmdSend.h"
#include "tools/ToolCmdStarts.h"

using cmdeng::SendSlot;

IMObject* StartCmdOpenToolbar()
{
    auto* cmd = new CCmdToolbar();
    CmdMgrRunCmd(u"$REQTEXT");
    return cmd;
}

CCmdToolbar::CCmdToolbar() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void* CCmdToolbar::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscToolbarName));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdToolbar::OnCmdDrawCsr(const MSGS_CmdDrawCsr*)
{
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_ARROW)));
    return IM_RTN_NOTHING;
}

void* CCmdToolbar::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, name);
    // A null name goes out as an empty string; any non-null answer (the tool window found or made)
    // ends the command.
    if (SendSlot(hToolsMgr, MSG_ToolsOpen, const_cast<char16_t*>(name ? name : u""))) {
        Release();
        return IM_RTN_NOTHING;
    }
    // The typed name is cut to what the failure text has room for.
    std::u16string quoted(name ? name : u"");
    if (quoted.size() > kMaxQuotedName)
        quoted.resize(kMaxQuotedName);
    const std::u16string format(RscText(kRscNoToolbar));
    // Sized as the format plus kFailTextChars, which is more than the at most kMaxQuotedName
    // characters the quoted name adds.
    std::u16string text(kFailTextChars + format.size(), u'\0');
    SvcStFormat(text.data(), u"s", format.c_str(), quoted.c_str());
    Msg(MSG_CmdError, text.data());
    return IM_RTN_NOTHING;
}
