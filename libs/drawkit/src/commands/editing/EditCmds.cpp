#include "commands/editing/EditCmds.h"

#include <drawkit.h>

#include "commands/editing/CCmdCopy.h"
#include "commands/editing/CCmdDrag.h"
#include "commands/editing/CCmdDynEdit.h"
#include "commands/editing/CCmdDynEditLine2.h"
#include "commands/editing/CCmdDynEditPath2.h"
#include "commands/editing/CCmdErase.h"
#include "commands/editing/CCmdMSelect.h"
#include "commands/editing/CCmdMove.h"
#include "commands/editing/CCmdResize.h"

namespace {

// In the order of the command engine's registration table.
constexpr CmdRow kEditCmds[] = {
    {1, u"$DEPATH2", &StartCmdDynEditPath2, false},
    {2, u"$DELINE2", &StartCmdDynEditLine2, false},
    {3, u"MSELECT", &StartCmdMSelect, false},
    {4, u"ERASE", &StartCmdErase, false},
    {5, u"MOVE", &StartCmdMove, false},
    {6, u"COPY", &StartCmdCopy, false},
    {7, u"DRAG", &StartCmdDrag, false},
    {8, u"DROP", &StartCmdDrop, false},
    {9, u"RESIZE", &StartCmdResize, false},
    {10, u"DYNEDIT", &StartCmdDynEdit, false},
    {11, u"PATH2", &StartCmdPath2, false},
    {12, u"POLY2", &StartCmdPoly2, false},
};
static_assert(CmdRowsInOrder(kEditCmds));

}  // namespace

void RegisterEditCmds(IMObject* cmdMgr)
{
    if (!cmdMgr)
        return;
    RegisterCmdRows(cmdMgr, kEditCmds);
    // The entity base starts RESIZE for itself ("RESIZE;") through the
    // late-bound makers.
    MSGS_CmdMgrAddMaker maker{kMakerCmdResize, &StartCmdResizeEnt};
    cmdMgr->Msg(MSG_CmdMgrAddMaker, &maker);
    // The base command drags the object pressed on at rest; it reaches the
    // drag by name, as the command engine knows no command of its own.
    MSGS_CmdMgrAddMaker drag{kMakerCmdDragEnt, &StartCmdDragEnt};
    cmdMgr->Msg(MSG_CmdMgrAddMaker, &drag);
}
