/*
 * Hands the command manager nine command names, each tied to the function that starts it. The rows
 * are numbered 1 to 9, and a compile-time check must accept the table before RegisterCmdRows
 * passes it on.
 */
#include "commands/windows/WindowCmds.h"

#include <drawkit.h>

#include "commands/documents/CCmdEMailDoc.h"
#include "commands/windows/CCmdMetadata.h"
#include "commands/windows/CCmdMoveWin.h"
#include "commands/documents/CCmdNewDoc.h"
#include "commands/windows/CCmdObjMenu.h"
#include "commands/windows/CCmdPopup.h"
#include "dialogs/CDlgCmdWizard.h"

void RegisterWindowCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"METADATA", &StartCmdMetadata, false},
        {2, u"CMDWIZARD", &StartCmdWizard, false},
        {3, u"MOVEWIN", &StartCmdMoveWin, false},
        {4, u"MOVEOBJWIN", &StartCmdMoveObjWin, false},
        {5, u"NEWDOC", &StartCmdNewDoc, false},
        {6, u"OBJMENU", &StartCmdObjMenu, false},
        {7, u"POPUP", &StartCmdPopup, false},
        {8, u"BROWSER", &StartCmdBrowser, false},
        {9, u"EMAILDOC", &StartCmdEMailDoc, false},
    };
    // A table that CmdRowsInOrder rejects stops the build, so a new row must keep the table's
    // order and numbering.
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows);
}
