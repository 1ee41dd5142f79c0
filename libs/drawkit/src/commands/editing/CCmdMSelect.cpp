#include "commands/editing/CCmdMSelect.h"

#include <new>

#include "commands/editing/CCmdDrag.h"
#include "commands/editing/EditCmdSteps.h"

CCmdMSelect::CCmdMSelect() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

// The set's only reference comes with the message and goes on to the drag.
void* CCmdMSelect::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (set) {
        if (IMObject* doc = set->SSGetDoc())
            doc->Msg(MSG_DocEraseCursor, MsgParm(1));
    }
    Release();   // the base command is current again
    if (set)
        StartCmdDragSet(set);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdMSelect()
{
    auto* cmd = new (std::nothrow) CCmdMSelect();
    if (!cmd)
        return nullptr;
    editcmd::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKSS");
    return cmd;
}
