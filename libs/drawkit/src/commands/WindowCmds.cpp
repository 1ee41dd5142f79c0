/*
 * Registers the window, document and menu commands under their typed names with the manager in the
 * command-manager slot. When that slot is empty nothing is registered and nothing is reported, so
 * this has to run after the manager is in place.
 */
#include "commands/WindowCmds.h"

#include <drawkit.h>

#include "commands/CCmdEMailDoc.h"
#include "commands/CCmdMetadata.h"
#include "commands/CCmdMoveWin.h"
#include "commands/CCmdNewDoc.h"
#include "commands/CCmdObjMenu.h"
#include "commands/CCmdPopup.h"
#include "dialogs/CDlgCmdWizard.h"

void RegisterWindowCmds()
{
    auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
    if (!mgr)
        return;
    mgr->CmdMgrRegister(u"METADATA", &StartCmdMetadata);
    mgr->CmdMgrRegister(u"CMDWIZARD", &StartCmdWizard);
    mgr->CmdMgrRegister(u"MOVEWIN", &StartCmdMoveWin);
    mgr->CmdMgrRegister(u"MOVEOBJWIN", &StartCmdMoveObjWin);
    mgr->CmdMgrRegister(u"NEWDOC", &StartCmdNewDoc);
    mgr->CmdMgrRegister(u"OBJMENU", &StartCmdObjMenu);
    mgr->CmdMgrRegister(u"POPUP", &StartCmdPopup);
    mgr->CmdMgrRegister(u"BROWSER", &StartCmdBrowser);
    mgr->CmdMgrRegister(u"EMAILDOC", &StartCmdEMailDoc);
}
