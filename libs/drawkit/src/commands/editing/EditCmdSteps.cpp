/*
 * Helpers shared by the editing commands: the document manager's current canvas, and a redraw or a
 * lighter view refresh chosen by the session's editRedraw flag.
 */
#include "commands/editing/EditCmdSteps.h"

#include "cmd/CmdSend.h"

namespace editcmd {

using cmdeng::Send;
using cmdeng::SendSlot;

IMObject* CurrentCanvas()
{
    return static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
}

bool EditRedrawOn()
{
    const SESSIONDATA* s = cmdeng::Session();
    return s && s->editRedraw != 0;
}

void RefreshAfterEdit(IMObject* doc)
{
    Send(doc, EditRedrawOn() ? uint32_t{MSG_DocRedraw} : uint32_t{MSG_DocRefreshViews});
}

}  // namespace editcmd
