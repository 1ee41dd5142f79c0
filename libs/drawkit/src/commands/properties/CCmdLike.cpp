/*
 * KEEP and LIKE are transparent commands made by StartLikeCmd with keep set to true or false.
 * Begin runs the read-only single-pick request, and the picked entity arrives in OnCmdEnt. Its
 * property block and fill go to the running command's work entity, whose document is then redrawn;
 * for KEEP they also go to the current document. An abort only releases the command.
 */
#include "commands/properties/CCmdLike.h"

#include <new>
#include <string>

#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/protocol/FStyleMsgs.h"
#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kPickRequest[] = u"$REQPICK1RO";
constexpr uint32_t kRscPickPrompt = 441;
constexpr uint32_t kRscPickAnEntity = 2003;

template <bool keep>
IMObject* StartLikeCmd()
{
    auto* cmd = new (std::nothrow) CCmdLike(keep);
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

// The property block and (when there is one) the fill go to target.
void TakeOver(IMObject* target, uint32_t* props, void* fill)
{
    target->Msg(MSG_EntSetProps, props);
    // A null fill leaves the target's fill as it was; the property block is set regardless.
    if (fill)
        target->Msg(MSG_FStyleSetFillRec, fill);
}

}  // namespace

void RegisterLikeCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"KEEP", &StartLikeCmd<true>, false},
        {2, u"LIKE", &StartLikeCmd<false>, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}

CCmdLike::CCmdLike(bool keep) : CCmd(CMDTYPE_TRANSPARENT), m_keep(keep ? 1 : 0)
{
    fRepeatable = 1;
}

void CCmdLike::Begin()
{
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdLike::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscPickPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdLike::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdLike::OnCmdEnt(MSGP)
{
    MPARMPTR(IMObject*, picked);
    // When nothing is picked, the command answers with MSG_CmdError carrying resource 2003's text
    // and is not released here.
    if (!picked) {
        // A copy: the alert fills resource blocks, which may move the texts.
        const char16_t* rsc = RscText(kRscPickAnEntity);
        std::u16string text(rsc ? rsc : u"");
        return Msg(MSG_CmdError, text.data());
    }
    auto* props = static_cast<uint32_t*>(picked->Msg(MSG_EntGetProps, nullptr));
    void* fill = picked->Msg(MSG_FStyleGetFillRec, nullptr);
    // Without a property block there is nothing to hand over, so the command ends.
    if (!props) {
        Release();
        return IM_RTN_NOTHING;
    }
    if (m_keep)
        if (IMObject* doc = pgp[hCurDoc])
            TakeOver(doc, props, fill);
    // If the running command has no work entity, only KEEP's change to the document takes effect.
    if (auto* work = static_cast<IMObject*>(SendSlot(hCurCmd, MSG_CmdGetWorkEnt))) {
        TakeOver(work, props, fill);
        Send(static_cast<IMObject*>(work->Msg(MSG_EntGetDoc, nullptr)), MSG_DocRedraw);
    }
    Release();
    return IM_RTN_NOTHING;
}
