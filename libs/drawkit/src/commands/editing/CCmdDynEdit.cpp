#include "commands/editing/CCmdDynEdit.h"

#include <new>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"

namespace {

constexpr uint32_t kRscEntityToEdit = 499;   // "Entity to edit:"
constexpr uint32_t kDynEditPrompts[] = {kRscEntityToEdit};
// Nothing is changed here (the entity starts its own editing command), so
// no step is marked: the start function is the command's own.
const EditCmdRow kDynEditRow{RscText, kDynEditPrompts, u"$REQPICK1", nullptr};

// The point an entity is told it was picked at. The notice reaches it
// through the message queue, after the command has gone, so the point
// lives as long as the program.
GPOINT3D g_editPoint;

}  // namespace

CCmdDynEdit::CCmdDynEdit() : CEditCmd(kDynEditRow)
{
    // Ids outside the command class keep the answers of any command.
    fCmdIdsOnly = 0;
}

void* CCmdDynEdit::OnCmdEnt(MSGP)
{
    auto* entity = static_cast<IMObject*>(MPPTR);
    if (const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2]))
        g_editPoint = *at;
    if (entity) {
        MSGS_MQPost post{entity, MSG_EntDynEdit, 0, &g_editPoint};
        cmdeng::SendSlot(hMsgQueue, MSG_MQPost, &post);
    }
    Release();   // DYNEDIT has ended
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDynEdit()
{
    auto* cmd = new (std::nothrow) CCmdDynEdit();
    if (!cmd)
        return nullptr;
    CmdMgrRunCmd(u"$REQPICK1");
    return cmd;
}
