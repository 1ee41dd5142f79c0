/*
 * The METADATA command marks an undo step, asks for one entity and opens the metadata dialog on
 * it. OnCmdEnt ends the command whatever the pick gave.
 */
#include "commands/windows/CCmdMetadata.h"

#include <new>

#include "basekit/tree/IDbMasterList.h"
#include "cmd/CmdSend.h"
#include "drawkit/dialogs/EditDlgs.h"

using cmdeng::SendSlot;

namespace {
constexpr char16_t kPickRequest[] = u"$REQPICK1";
constexpr uint32_t kRscMetadataPrompt = 486;
}  // namespace

IMObject* StartCmdMetadata()
{
    auto* cmd = new (std::nothrow) CCmdMetadata();
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

CCmdMetadata::CCmdMetadata() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CCmdMetadata::Begin()
{
    // The undo mark is set before the pick request runs.
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdMetadata::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscMetadataPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdMetadata::OnCmdEnt(MSGP)
{
    MPARMPTR(IEntity*, picked);
    // A null pick opens nothing, but the command still releases itself.
    if (picked)
        MakeDlgMetadata(picked);
    Release();
    return IM_RTN_NOTHING;
}
