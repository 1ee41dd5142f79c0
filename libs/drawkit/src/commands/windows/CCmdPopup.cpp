/*
 * Runs a one-entity pick. Start marks an undo step and issues the pick request. Each restore
 * focuses the command manager and shows the prompt. The first entity answered releases the
 * command, which is marked repeatable.
 */
#include "commands/windows/CCmdPopup.h"

#include <new>

#include "basekit/tree/IDbMasterList.h"
#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {
constexpr char16_t kPickRequest[] = u"$REQPICK1";
constexpr uint32_t kRscPickPrompt = 441;
}  // namespace

IMObject* StartCmdPopup()
{
    auto* cmd = new (std::nothrow) CCmdPopup();
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    // Begin runs only once the allocation has succeeded.
    cmd->Begin();
    return cmd;
}

CCmdPopup::CCmdPopup() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CCmdPopup::Begin()
{
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdPopup::OnCmdEnt(VOIDP)
{
    // The entity itself is not used; its arrival alone ends the command.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdPopup::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscPickPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}
