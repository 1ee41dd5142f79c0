/*
 * Six transparent colour commands, one StartColorCmd instance per Selector. Begin runs the
 * $REQCOLOR request, reads the document's colour for the selector and, when the request has become
 * the current command, hands it that colour as its starting value. The answer arrives in
 * OnCmdColor, which writes it back to the document under the same selector and then releases the
 * command.
 */
#include "commands/properties/CCmdColor.h"

#include <new>

#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kColorRequest[] = u"$REQCOLOR";
constexpr uint32_t kRscColorPrompt = 414;

template <CCmdColor::Selector selector>
IMObject* StartColorCmd()
{
    // When allocation fails, CMDSTART_DONE is returned in place of a command, so nothing runs.
    auto* cmd = new (std::nothrow) CCmdColor(selector);
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

}  // namespace

void RegisterColorCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"LCOLOR", &StartColorCmd<CCmdColor::kLine>, false},
        {2, u"FCOLOR", &StartColorCmd<CCmdColor::kFill>, false},
        {3, u"TCOLOR", &StartColorCmd<CCmdColor::kText>, false},
        {4, u"BKGND", &StartColorCmd<CCmdColor::kBackground>, false},
        {5, u"MCOLOR", &StartColorCmd<CCmdColor::kHeader>, false},
        {6, u"COLOR", &StartColorCmd<CCmdColor::kLineAndFill>, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}

CCmdColor::CCmdColor(Selector selector)
    : CCmd(CMDTYPE_TRANSPARENT), m_selector(selector),
      m_doc(static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurDoc)))
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

// Without a drawing the request opens on black; the answer then changes
// nothing.
void CCmdColor::Begin()
{
    CmdMgrRunCmd(kColorRequest);
    m_color = MsgU32(Send(m_doc, MSG_EntGetColor, MsgParm(static_cast<uint32_t>(m_selector))));
    // The check keeps the init message from reaching this command itself when the request did not
    // become current.
    if (IMObject* req = pgp[hCurCmd]; req && req != this) {
        MSGS_EntSetColor init{m_color, m_selector};
        req->Msg(MSG_CmdReqColorInit, &init);
    }
}

void* CCmdColor::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscColorPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdColor::OnCmdColor(MSGP)
{
    // With no document the chosen colour is dropped, but the command still ends.
    if (m_doc) {
        MSGS_EntSetColor set{MsgU32(MPPTR), m_selector};
        m_doc->Msg(MSG_EntSetColor, &set);
    }
    Release();
    return IM_RTN_NOTHING;
}
