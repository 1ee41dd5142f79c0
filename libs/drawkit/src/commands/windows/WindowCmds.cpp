#include "commands/windows/WindowCmds.h"

#include <drawkit.h>

#include "commands/documents/CCmdEMailDoc.h"
#include "commands/windows/CCmdMetadata.h"
#include "commands/windows/CCmdMoveWin.h"
#include "commands/documents/CCmdNewDoc.h"
#include "commands/windows/CCmdObjMenu.h"
#include "commands/windows/CCmdPopup.h"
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
