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

struct EditCmdName {
    const char16_t* name;
    CmdStartFn start;
};

// In the order of the command engine's registration table.
constexpr EditCmdName kEditCmds[] = {
    {u"$DEPATH2", &StartCmdDynEditPath2},
    {u"$DELINE2", &StartCmdDynEditLine2},
    {u"MSELECT", &StartCmdMSelect},
    {u"ERASE", &StartCmdErase},
    {u"MOVE", &StartCmdMove},
    {u"COPY", &StartCmdCopy},
    {u"DRAG", &StartCmdDrag},
    {u"DROP", &StartCmdDrop},
    {u"RESIZE", &StartCmdResize},
    {u"DYNEDIT", &StartCmdDynEdit},
    {u"PATH2", &StartCmdPath2},
    {u"POLY2", &StartCmdPoly2},
};

}  // namespace

void RegisterEditCmds()
{
    auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
    if (!mgr)
        return;
    for (const EditCmdName& c : kEditCmds)
        mgr->CmdMgrRegister(c.name, c.start);
    // The entity base starts RESIZE for itself ("RESIZE;") through the
    // late-bound makers.
    MSGS_CmdMgrAddMaker maker{kMakerCmdResize, &StartCmdResizeEnt};
    mgr->Msg(MSG_CmdMgrAddMaker, &maker);
    // The base command drags the object pressed on at rest; it reaches the
    // drag by name, as the command engine knows no command of its own.
    MSGS_CmdMgrAddMaker drag{kMakerCmdDragEnt, &StartCmdDragEnt};
    mgr->Msg(MSG_CmdMgrAddMaker, &drag);
}
