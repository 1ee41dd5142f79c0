/*
 * Registers the editing commands under their typed names with the manager in the command-manager
 * slot, in table order. When that slot is empty nothing is registered, so this has to run after
 * the manager is in place.
 */
#include "commands/EditCmds.h"

#include <drawkit.h>

#include "commands/CCmdCopy.h"
#include "commands/CCmdDrag.h"
#include "commands/CCmdErase.h"
#include "commands/CCmdMSelect.h"
#include "commands/CCmdMove.h"

namespace {

// One row: the typed command name and the function that starts its command.
struct EditCmdName {
    const char16_t* name;
    CmdStartFn start;
};

// In the order of the command engine's registration table.
constexpr EditCmdName kEditCmds[] = {
    {u"MSELECT", &StartCmdMSelect},
    {u"ERASE", &StartCmdErase},
    {u"MOVE", &StartCmdMove},
    {u"COPY", &StartCmdCopy},
    {u"DRAG", &StartCmdDrag},
    {u"DROP", &StartCmdDrop},
};

}  // namespace

void RegisterEditCmds()
{
    auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
    if (!mgr)
        return;
    for (const EditCmdName& c : kEditCmds)
        mgr->CmdMgrRegister(c.name, c.start);
}
